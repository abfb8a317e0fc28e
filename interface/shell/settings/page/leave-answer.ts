// What each answer of the leave dialog does with the draft and the held-back navigation.

export type LeaveAnswer = 'stay' | 'discard' | 'apply';

export interface HeldNavigation {
  proceed(): void;
  reset(): void;
}

export function answerLeave(
  answer: LeaveAnswer,
  navigation: HeldNavigation,
  draft: { apply(): void; discard(): void },
): void {
  if (answer === 'stay') {
    navigation.reset();
    return;
  }
  if (answer === 'apply') draft.apply();
  else draft.discard();
  navigation.proceed();
}
