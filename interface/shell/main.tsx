import './styles/fonts.css';
import './styles/tokens.css';
import './styles/base.css';
import { startInterface } from '../foundation';
import { renderApp } from './app';

startInterface(renderApp).catch((error: unknown) => console.error(error));
