#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds
# there: every file in its place (programs, help beside ../share/curvix,
# launcher entry, AppStream description, MIME type, icons, manual pages,
# completion), and each of them accepted by the tool that reads it.
# Usage: check_install_tree.sh BUILD_DIR SOURCE_DIR help|nohelp (whether the help file is built)
set -uo pipefail
build=$1
source_dir=$2
with_help=${3:-help}
app_id=io.github.curvix.Curvix

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi

# --- every file in its place ---
expected=(
  bin/curvix
  bin/curvix-cli
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/mime/packages/curvix.xml
  share/icons/hicolor/scalable/apps/curvix.svg
  share/icons/hicolor/scalable/mimetypes/application-x-curvix.svg
  share/man/man1/curvix.1.gz
  share/man/man1/curvix-cli.1.gz
  share/bash-completion/completions/curvix-cli
)
[ "$with_help" = help ] && expected+=(share/curvix/Curvix.chm)
for size in 16 22 24 32 48 64 128 256; do
  expected+=(share/icons/hicolor/${size}x${size}/apps/curvix.png
             share/icons/hicolor/${size}x${size}/mimetypes/application-x-curvix.png)
done
for f in "${expected[@]}"; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done
for f in bin/curvix bin/curvix-cli; do
  [ -x "$prefix/$f" ] || fail "not executable: $f"
done
# The help window looks for the help file at ../share/curvix from the program.
if [ "$with_help" = help ] && [ ! -s "$prefix/bin/../share/curvix/Curvix.chm" ]; then
  fail "no help file at bin/../share/curvix"
fi

# Each PNG has the size its folder names and an alpha channel (colour type 6).
for size in 16 22 24 32 48 64 128 256; do
  for png in "$prefix/share/icons/hicolor/${size}x${size}"/*/*.png; do
    [ -e "$png" ] || continue
    header=$(od -An -tx1 -j16 -N10 "$png" | tr -d ' \n')
    want=$(printf '%08x%08x0806' "$size" "$size")
    [ "$header" = "$want" ] ||
      fail "${png#$prefix/}: not a ${size}x${size} RGBA PNG (IHDR $header)"
  done
done

# --- the launcher entry ---
desktop=$prefix/share/applications/$app_id.desktop
if [ -e "$desktop" ]; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refused $app_id.desktop"
  grep -qx 'Exec=curvix %F' "$desktop" || fail "$app_id.desktop: Exec is not 'curvix %F'"
  grep -qx 'MimeType=application/x-curvix;' "$desktop" ||
    fail "$app_id.desktop: MimeType is not 'application/x-curvix;'"
  grep -qx 'Icon=curvix' "$desktop" || fail "$app_id.desktop: Icon is not 'curvix'"
fi

# --- the software-centre description ---
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if [ -e "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $app_id.metainfo.xml"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
  grep -q '<image>https://[^<]*/docs/screenshot.png</image>' "$metainfo" ||
    fail "metainfo shows no screenshot"
fi

# --- the file type ---
mime=$prefix/share/mime/packages/curvix.xml
if [ -e "$mime" ]; then
  # Debian ships no schema of shared-mime-info: well-formed XML, then the
  # database compiler itself, which refuses what it does not understand.
  xmllint --noout "$mime" || fail "curvix.xml is not well-formed XML"
  mime_root=$work/xdg/mime
  mkdir -p "$mime_root/packages"
  cp "$mime" "$mime_root/packages/"
  # It warns of anything it does not understand, and of a folder outside the search path.
  if XDG_DATA_HOME="$work/xdg" XDG_DATA_DIRS="$work/xdg:/usr/share" \
       update-mime-database "$mime_root" >"$work/mime.log" 2>&1 &&
     ! grep -q . "$work/mime.log"; then
    grep -qx 'application/x-curvix' "$mime_root/types" ||
      fail "the MIME database has no application/x-curvix"
    grep -q ':application/x-curvix:\*\.cvx' "$mime_root/globs2" ||
      fail "the MIME database does not match *.cvx"
  else
    cat "$work/mime.log"
    fail "update-mime-database refused curvix.xml"
  fi
  # A document is known by its name, and by its first tag when it has none.
  cp "$source_dir/tests/core/file/data/example.cvx" "$work/Graph.cvx"
  cp "$source_dir/tests/core/file/data/example.cvx" "$work/graph-without-extension"
  for f in Graph.cvx graph-without-extension; do
    type=$(XDG_DATA_HOME="$work/xdg" XDG_DATA_DIRS="$work/xdg:/usr/share" \
           gio info -a standard::content-type "$work/$f" 2>&1 |
           sed -n 's/^ *standard::content-type: //p')
    [ "$type" = application/x-curvix ] || fail "$f is taken for '$type', not application/x-curvix"
  done
  # With the program on the PATH and the desktop's databases updated (as a
  # package's install does), the desktop opens such a document with Curvix.
  if [ -e "$desktop" ]; then
    mkdir -p "$work/xdg/applications" "$work/config"
    cp "$desktop" "$work/xdg/applications/"
    update-desktop-database "$work/xdg/applications" || fail "update-desktop-database failed"
    opener=$(env PATH="$prefix/bin:$PATH" HOME="$work" XDG_CONFIG_HOME="$work/config" \
               XDG_CONFIG_DIRS="$work/config" XDG_DATA_HOME="$work/xdg" \
               XDG_DATA_DIRS="$work/xdg:/usr/share" gio mime application/x-curvix 2>&1 |
             sed -n 's/^Default application for .*: //p')
    [ "$opener" = "$app_id.desktop" ] || fail "a .cvx document opens with '$opener', not Curvix"
  fi
fi

# --- the manual pages: well-formed, and they name every command and option ---
cli=$prefix/bin/curvix-cli
for page in curvix curvix-cli; do
  file=$prefix/share/man/man1/$page.1.gz
  [ -e "$file" ] || continue
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1: man warns: $warnings"
done
if [ -e "$prefix/share/man/man1/curvix-cli.1.gz" ] && [ -x "$cli" ]; then
  manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/curvix-cli.1.gz" 2>/dev/null)
  commands=$("$cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z]*\) .*/\1/p')
  [ -n "$commands" ] || fail "curvix-cli --help lists no commands"
  for command in $commands; do
    grep -q "curvix-cli $command " <<<"$manual" || fail "curvix-cli.1 has no synopsis of $command"
    for option in $("$cli" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
      grep -q -- "$option" <<<"$manual" ||
        fail "curvix-cli.1 does not document $command's option $option"
    done
  done
fi

# --- the completion: commands, a command's options, an option's values ---
completion=$prefix/share/bash-completion/completions/curvix-cli
if [ -e "$completion" ]; then
  # File names are offered from a folder of one document, one picture, one other file.
  mkdir -p "$work/files"
  touch "$work/files/graph.cvx" "$work/files/picture.png" "$work/files/notes.txt"
  complete_words() {  # prints what completing the words given (the last one partial) offers
    (cd "$work/files" && bash -c '
      source /usr/share/bash-completion/bash_completion
      source "$1"; shift
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
      COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      _curvix_cli curvix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
      printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$completion" "$@" </dev/null)
  }
  # The words typed, the last one being completed ('' for a new word), and the offers.
  while IFS='|' read -r words want; do
    read -r -a typed <<<"$words"
    [ "${typed[-1]}" = "''" ] && typed[-1]=
    got=$(complete_words "${typed[@]}")
    [ "$got" = "$want" ] || fail "completing '$words': got '$got', want '$want'"
  done <<'CASES'
curvix-cli re|render |
curvix-cli sample x --format ''|binary csv tsv |
curvix-cli plot --grid-style d|dash dash-dot dot |
curvix-cli integrate x --a|--abs |
curvix-cli zeroes x --m|--max --maxgap --min |
curvix-cli zeroes x --n|--notes |
curvix-cli intersect x y --m|--max --maxgap --min |
curvix-cli ext|extrema |
curvix-cli render ''|graph.cvx |
curvix-cli plot -o ''|picture.png |
curvix-cli render graph.cvx --fr|--frames |
curvix-cli derive x --o|--order |
curvix-cli derive --order ''|1 2 |
curvix-cli plot --der|--derivative |
curvix-cli plot x --derivative ''|1 2 |
CASES
  if [ -x "$cli" ]; then
    for command in $("$cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z]*\) .*/\1/p'); do
      [[ " $(complete_words curvix-cli '') " == *" $command "* ]] ||
        fail "completion does not offer the command $command"
    done
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the installed tree failed"
  exit 1
fi
echo "The installed tree holds its ${#expected[@]} files and passes every check"
