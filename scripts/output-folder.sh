# shellcheck shell=bash
# Sourced by the scripts that make a folder of results (release.sh, build-deb.sh): such a folder
# is replaced only when it holds exactly what an earlier run of the same script made, as the
# list that run left in it names. Anything else is refused with exit code 2, and nothing is
# removed.

# Refuses FOLDER, unless it does not exist yet or holds its list file and exactly the entries
# that the list names (LIST_NAMES prints them, given the list's path). The repository and the
# folders above it are refused whatever they hold.
# Usage: refuse_unless_replaceable SCRIPT FOLDER LIST LIST_NAMES REPOSITORY
refuse_unless_replaceable() {
  local script=$1 folder=$2 list=$3 list_names=$4 repository=$5 expected actual
  [ -e "$folder" ] || [ -L "$folder" ] || return 0
  if [[ "$repository/" == "${folder%/}/"* ]]; then
    echo "$script: $folder holds this repository; name another folder" >&2
    exit 2
  fi
  if [ -L "$folder" ] || [ ! -d "$folder" ]; then
    echo "$script: $folder is not a folder; name another one" >&2
    exit 2
  fi
  if [ "$(stat -c %u "$folder")" != "$(id -u)" ]; then
    echo "$script: $folder is someone else's; name a folder of your own" >&2
    exit 2
  fi
  if [ ! -f "$folder/$list" ]; then
    echo "$script: $folder exists, and is not what $script made (no $list); name another" \
      "folder, or remove it yourself" >&2
    exit 2
  fi
  expected=$({ echo "$list" && "$list_names" "$folder/$list"; } | LC_ALL=C sort)
  actual=$(find "$folder" -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort)
  if [ "$expected" != "$actual" ]; then
    echo "$script: $folder holds more than $script made (see its $list); name another folder," \
      "or remove it yourself" >&2
    exit 2
  fi
}

# The names that a SHA256SUMS file lists: a release's list of what it holds.
checksummed_names() { sed -E 's/^[0-9a-f]{64} [ *]//' "$1"; }

# Puts the folder NEW in FOLDER's place, once FOLDER is found again to be no more than what
# SCRIPT made: the work took minutes, and anything put into it meanwhile is not SCRIPT's to
# remove. A previous FOLDER goes to ASIDE first, and comes back if NEW cannot take its place,
# which ends with exit code 1.
# Usage: replace_folder SCRIPT NEW FOLDER ASIDE LIST LIST_NAMES REPOSITORY
replace_folder() {
  local script=$1 new=$2 folder=$3 aside=$4
  refuse_unless_replaceable "$script" "$folder" "$5" "$6" "$7"
  # -T: a folder that appears at FOLDER or ASIDE meanwhile is never moved into, and a full one
  # is never replaced.
  if [ -e "$folder" ]; then
    mv -T -- "$folder" "$aside"
  fi
  if ! mv -T -- "$new" "$folder"; then
    if [ -e "$aside" ]; then mv -T -- "$aside" "$folder"; fi
    echo "$script: the results could not be moved to $folder, which is left as it was" >&2
    exit 1
  fi
}
