import { defineStrings } from '../../../ui';
import { dataEn } from './strings.en';
import { dataEs } from './strings.es';

export const dataStrings = defineStrings('dataTab', dataEn, dataEs);
