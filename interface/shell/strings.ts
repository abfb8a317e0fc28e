import { defineStrings } from '../ui';
import { shellEn } from './strings.en';
import { shellEs } from './strings.es';

export const shellStrings = defineStrings('shell', shellEn, shellEs);
