# What an interrupted run of the installer tests may have left in the 96-dpi
# prefix, removed before a test takes its picture of the prefix: an install
# (by its own uninstaller, in place), and the folders and the shortcut that
# the tests make. A test prefix of the build's own, so nothing else is there.
# Needs wine_run and title set, and wine_path (Windows path to Linux path).
remove_leftover_install() {
  local entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\decay-calc'
  local location folder shortcut
  location=$({ "$wine_run" reg query "$entry" /v InstallLocation 2>/dev/null || true; } |
    tr -d '\r' | sed -n 's/^    InstallLocation    REG_[A-Z_]*    //p')
  if [ -n "$location" ]; then
    echo "removing an install left in the prefix, in $location"
    "$wine_run" "$location\\uninstall.exe" /S "_?=$location" >/dev/null 2>&1 || true
    "$wine_run" reg delete "$entry" /f >/dev/null 2>&1 || true
  fi
  for folder in 'C:\Program Files\decay-calc' 'C:\decay-calc-elsewhere' \
      'C:\decay-calc-setup-requirements'; do
    folder=$(wine_path "$folder")
    [ ! -e "$folder" ] || { echo "removing $folder, left in the prefix"; rm -rf "$folder"; }
  done
  shortcut="$(wine_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/$title.lnk"
  [ ! -e "$shortcut" ] || { echo "removing the shortcut left in the prefix"; rm -rf "$shortcut"; }
}
