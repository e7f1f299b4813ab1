#!/usr/bin/env bash
# Every link between the documents resolves: a relative link names a file or folder of the
# tree, and a link with #anchor a heading of the document it names, as GitHub makes its anchors
# (lower case, punctuation but - and _ left out, blanks as -). It checks the documents as
# installed too, where Debian gzips the larger ones: a link to X then resolves to X.gz.
# Usage: links.sh FOLDER (the source tree, or a folder of installed documents)
set -euo pipefail
cd "$1"
text() {
  case $1 in
    *.gz) gzip -dc -- "$1" ;;
    *) cat -- "$1" ;;
  esac
}
anchors() {  # the anchors of a Markdown file's headings
  text "$1" | sed -n 's/^#\{1,6\} \(.*\)$/\1/p' |
    tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}
broken=""
checked=0
while IFS= read -r document; do
  folder=$(dirname "$document")
  while IFS= read -r link; do
    target=${link%%#*}
    anchor=""
    [[ "$link" == *"#"* ]] && anchor=${link#*#}
    path=$document
    [ -z "$target" ] || path=$folder/$target
    [ -e "$path" ] || [ ! -e "$path.gz" ] || path=$path.gz
    checked=$((checked + 1))
    if [ ! -e "$path" ]; then
      broken+="$document: $link (no $path)"$'\n'
    elif [ -n "$anchor" ] && ! anchors "$path" | grep -qx -- "$anchor"; then
      broken+="$document: $link (no heading #$anchor in $path)"$'\n'
    fi
  done < <(text "$document" | grep -o '](\([^)]*\))' | sed 's/^](\(.*\))$/\1/' | grep -v '^[a-z]*://' || true)
done < <(find . \( -name build -o -name 'build-*' -o -name 'dist*' -o -name .git \) -prune -o \
  \( -name '*.md' -o -name '*.md.gz' \) -print | sed 's|^\./||' | LC_ALL=C sort)
if [ -n "$broken" ]; then
  printf 'a link that does not resolve:\n%s' "$broken" >&2
  exit 1
fi
echo "links: all $checked between the documents resolve"
