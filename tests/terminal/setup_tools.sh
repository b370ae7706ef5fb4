#!/usr/bin/env bash
# The way from a build to an installed, running editor and back: makes the
# distribution from the built tree, installs it with typed answers (shortcuts
# in the default directory), starts the installed program on a file, prepares
# a thin client of that installation and starts it, runs a read-only
# installation as an ordinary user (its settings go to the user's
# configuration directory), uninstalls, and sees each refusal of the
# installer with its message. Run as root, the user's part runs as nobody.
# It takes the built tree as it is: nothing is rebuilt.
source "$(dirname "$0")/terminal.bash" "$1"
unset KOVLE45
built="$(dirname "$(dirname "$prog")")"
tools="$(dirname "$built")/setuptools"
chmod 755 "$work"
home="$work/home"
mkdir -p "$home"

# Commands of the ordinary user: as nobody when the test runs as root.
as_user=(env HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME=)
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups "${as_user[@]}")
  chown 65534:65534 "$home"
fi
# The user's files are the user's, whoever runs the test.
own() { [ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$@"; }
trap 'chmod -R u+w "$work" 2>/dev/null; cleanup' EXIT

# Starts a program in a new tmux session as the ordinary user; the session's
# shell writes the exit status to $work/status.
start_as_user() {  # program, file, environment assignments...
  local program="$1" file="$2"
  shift 2
  rm -f "$work/status"
  local cmd
  cmd=$(printf '%q ' "${as_user[@]}" "$@" TERM=xterm-256color XDG_STATE_HOME="$home/.local/state" "$program" "$file")
  tmux -S "$sock" -f /dev/null new-session -d -x 100 -y 30 "sh -c '$cmd; echo EXIT=\$? > \"$work/status\"; sleep 30'"
}

dist="$work/dist"
"$tools/mkdist" "$built" "$dist" "$tools/kovinstall" "$tools/kovclient" "$tools/kovuninstall" || fail "mkdist failed"
for f in kovle45.zip install client uninstall; do [ -f "$dist/$f" ] || fail "the distribution lacks $f"; done
chmod -R a+rX "$dist"

# --- Refusals: each ends the install with its message and exit status -1 ---
expect_refusal() {  # answers (one per line), expected message, what
  local out
  if out=$(printf '%s' "$1" | "${as_user[@]}" "$dist/install"); then fail "install accepted $3"; fi
  grep -qF -- "$2" <<<"$out" || { echo "$out"; fail "no refusal message for $3"; }
  grep -qF "install complete" <<<"$out" && fail "install reported success for $3"
  return 0
}
expect_refusal $'/\n\n' "'/' is a file-system root, can not install there" "the root"
expect_refusal "$home"$'\n\n' "'$home' is your home directory, can not install there" "the home directory"
mkdir -p "$home/full"; echo x >"$home/full/x"; own "$home/full"
expect_refusal "$home/full"$'\n\n' "'$home/full' is not empty, can not install there" "a non-empty directory"
bad="$work/baddist"
mkdir "$bad"
cp "$dist/install" "$bad/"
head -c 4000 "$dist/kovle45.zip" >"$bad/kovle45.zip"
out=$(printf '%s\ny\n\n' "$home/broken" | "${as_user[@]}" "$bad/install") && fail "a broken archive installed"
grep -qF "Unable to extract '$bad/kovle45.zip'" <<<"$out" || { echo "$out"; fail "no message for the broken archive"; }
grep -qF "install complete" <<<"$out" && fail "a broken archive reported success"
[ ! -e "$home/broken/uninstall.txt" ] || fail "a failed install left an uninstall list beside the program"

# --- Install into the default directory, with the shortcuts ---
inst="$home/.local/opt/kov45l"
out=$(printf '\ny\n\n' | "${as_user[@]}" "$dist/install") || { echo "$out"; fail "install failed"; }
grep -qF "Installing KOV/Tarnwick, Lantern Edition, Version 4.5 in directory:" <<<"$out" || fail "no directory question"
grep -qF "KOV/Tarnwick, Lantern Edition, Version 4.5 install complete" <<<"$out" || { echo "$out"; fail "no completion"; }
grep -qF "Instructions for manual creation" <<<"$out" && fail "instructions printed though the shortcuts were placed"
[ -x "$inst/bin/kov45l" ] && [ -x "$inst/bin/client" ] && [ -x "$inst/uninstall" ] || fail "the programs are not installed"
[ -f "$inst/dialogs/find.dlg" ] && [ -f "$inst/templates/C/MAIN.tpl" ] || fail "the tree is not installed"
[ -z "$(ls "$inst/temp")" ] || fail "temp keeps: $(ls "$inst/temp")"
desktop="$home/.local/share/applications/kov45l.desktop"
grep -qx 'Terminal=true' "$desktop" || fail "no terminal desktop entry"
grep -qxF "Exec=\"$inst/bin/kov45l\"" "$desktop" || fail "the desktop entry starts something else"
[ "$(readlink "$home/.local/bin/kov45l")" = "$inst/bin/kov45l" ] || fail "no kov45l link"
for p in "$inst" "$desktop" "$home/.local/bin/kov45l" "$inst/bin/kov45l" "$inst/uninstall"; do
  grep -qxF "$p" "$inst/uninstall.txt" || fail "the uninstall list does not name $p"
done
[ "$(head -1 "$inst/uninstall.txt")" = "$inst" ] || fail "the uninstall list does not begin with the installation"

# --- The installed program, started through its link, on a file ---
printf 'installed and running\n' >"$home/doc.txt"; own "$home/doc.txt"
start_as_user "$home/.local/bin/kov45l" "$home/doc.txt"
wait_for "installed and running" 15
exit_by_menu
grep -q '^ZPATH.DIALOGS,'"$inst"'/user;'"$inst"'/dialogs$' "$inst/profiles/kovle.prf" ||
  fail "the installation's profile was not written: $(cat "$inst/profiles/kovle.prf" 2>&1)"
stop_server

# --- A thin client of that installation ---
client="$home/client"
out=$(printf '\nl\n%s\n\n' "$client" | "${as_user[@]}" "$inst/bin/client") || { echo "$out"; fail "client failed"; }
grep -qF "KOV/TW home directory on server is '$inst'" <<<"$out" || { echo "$out"; fail "the server was not found"; }
grep -qF "export KOVLE45=$client" <<<"$out" || { echo "$out"; fail "no export instruction"; }
grep -qxF "ZCLIENT,TRUE" "$client/profiles/kovle.prf" || fail "no client profile"
start_as_user "$inst/bin/kov45l" "$home/doc.txt" KOVLE45="$client"
wait_for "installed and running" 15
exit_by_menu
grep -qxF "ZPATH.DIALOGS,$client/user;$inst/dialogs" "$client/profiles/kovle.prf" || fail "the client lost its paths"
grep -q '^ZSESSIONCOOPERATION,' "$client/profiles/kovle.prf" || fail "the client's profile was not the one used"
stop_server

# --- Made read-only, the installation runs as the user's own thin client ---
chmod -R a-w "$inst"
touch "$work/before"
start_as_user "$inst/bin/kov45l" "$home/doc.txt"
wait_for "installed and running" 15
exit_by_menu
config="$home/.config/kov45l"
grep -qxF "ZPATH.DIALOGS,$config/user;$inst/dialogs" "$config/profiles/kovle.prf" ||
  fail "the settings did not go to the user's directory: $(cat "$config/profiles/kovle.prf" 2>&1)"
[ -d "$config/user" ] && [ -f "$config/kovlepos.txt" ] || fail "no user directory or placement file in the settings"
[ -z "$(find "$inst" -newer "$work/before")" ] || fail "written into the installation: $(find "$inst" -newer "$work/before")"
stop_server
chmod -R u+w "$inst"

# --- Uninstall: everything the installer made goes, the user's own file stays ---
echo "my own" >"$inst/user/mine.txt"; own "$inst/user/mine.txt"
out=$(printf '\n' | "${as_user[@]}" "$inst/uninstall")
grep -qF "KOV/Tarnwick uninstall complete" <<<"$out" || { echo "$out"; fail "uninstall did not complete"; }
grep -qF "Preserving file '$inst/user/mine.txt'" <<<"$out" || { echo "$out"; fail "the user's file was not reported"; }
# The directories the installer made for the link and the desktop entries
# went too; those above the user's file stay.
left=$(cd "$home" && { find .local/opt .local/bin .local/share/applications -mindepth 0 2>/dev/null || true; } | sort | tr '\n' ' ')
[ "$left" = ".local/opt .local/opt/kov45l .local/opt/kov45l/user .local/opt/kov45l/user/mine.txt " ] ||
  fail "left behind: $left"
[ -f "$home/doc.txt" ] && [ -f "$client/profiles/kovle.prf" ] || fail "the uninstaller removed what it did not install"
echo "ok"
