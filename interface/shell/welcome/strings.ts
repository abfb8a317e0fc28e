import { defineStrings } from '../../ui';
import { welcomeEn } from './strings.en';
import { welcomeEs } from './strings.es';

export const welcomeStrings = defineStrings('welcome', welcomeEn, welcomeEs);
