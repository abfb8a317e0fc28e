// Puts the page in the interface language before the first paint, so the boot screen says
// "Opening Quenby" in the language the interface will open in (desktop.html carries both words and
// shows the one of the page's language). Loaded as a classic, blocking script at the top of
// <head>. Keep in step with resolveStartLanguage in ui/language/translate.ts.
(function () {
  try {
    var stored = null;
    try {
      stored = window.localStorage.getItem('norv.language');
    } catch (e) {
      stored = null;
    }
    var language = stored;
    if (language !== 'en' && language !== 'es') {
      var platform = (window.navigator && window.navigator.language) || '';
      language = platform.toLowerCase().indexOf('es') === 0 ? 'es' : 'en';
    }
    document.documentElement.lang = language;
  } catch (e) {
    // The page opens in English rather than not at all.
  }
})();
