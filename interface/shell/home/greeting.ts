/** The greeting for the local hour of `now`. */
export function greetingFor(now: Date): string {
  const hour = now.getHours();
  if (hour < 5) return 'Good night.';
  if (hour < 12) return 'Good morning.';
  if (hour < 18) return 'Good afternoon.';
  return 'Good evening.';
}

const dateLineFormat = new Intl.DateTimeFormat('en-US', {
  weekday: 'long',
  month: 'long',
  day: 'numeric',
});

/** Today as MONDAY, DECEMBER 14: always United States English, whatever the interface language. */
export function dateLineFor(now: Date): string {
  return dateLineFormat.format(now).toUpperCase();
}
