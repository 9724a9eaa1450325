# Chromium for scripts that listen to a page through the accessibility bus;
# sourced.

# chromium_on_bus PROFILE-DIR URL: runs Chromium in place of the calling
# (sub)shell, so that `chromium_on_bus ... &` gives Chromium's own process, on
# its first run with a profile of its own, showing only URL, with the page's
# accessibility tree made from the start. Chromium's sandbox needs a user
# other than root.
chromium_on_bus() {
  exec chromium $([ "$(id -u)" -ne 0 ] || echo --no-sandbox) --user-data-dir="$1" \
    --no-first-run --no-default-browser-check --disable-background-networking --disable-sync \
    --force-renderer-accessibility "$2"
}
