import './styles/fonts.css';
import './styles/tokens.css';
import './styles/base.css';
import { startInterface } from '../foundation';
import { renderApp } from './app';
import { sayStartupFailure } from './startup/failure-words';

startInterface(renderApp, sayStartupFailure).catch((error: unknown) => console.error(error));
