// Applies the stored theme before the first paint, so a dark journal never flashes light.
// Loaded as a classic, blocking script at the top of <head>. Keep in step with
// shell/theme/theme-rules.ts.
(function () {
  try {
    var stored = null;
    try {
      stored = window.localStorage.getItem('norv.theme');
    } catch (e) {
      stored = null;
    }
    var theme = stored;
    if (!theme) {
      var prefersDark = false;
      try {
        prefersDark = window.matchMedia('(prefers-color-scheme: dark)').matches;
      } catch (e) {
        prefersDark = false;
      }
      theme = prefersDark ? 'dark' : 'light';
    }
    var root = document.documentElement;
    if (theme === 'dark') root.classList.add('dark');
    else root.classList.remove('dark');
    root.style.colorScheme = theme;
  } catch (e) {
    // A broken theme must never stop the page from opening.
  }
})();
