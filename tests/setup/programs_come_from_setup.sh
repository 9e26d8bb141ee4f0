#!/usr/bin/env bash
# Every program that the tests, the benchmarks and the scripts start must come from a Debian package
# that `scripts/setup --tests` installs, or from one that every Debian system has (Essential, or of
# priority "required"): otherwise the README's test command fails on a fresh machine although it passes
# here, where the program happens to be installed.
#
# The programs come from three places, so that a new one is hard to forget:
# - the list below, kept by hand; each entry must still be named in the sources;
# - names handed to a call that starts a process in the C++ sources of tests/ and bench/ (execlp,
#   execvp, posix_spawnp, popen, system, Spawn...({...}));
# - the command words of the shell scripts (scripts/, .ci/, tests/ and bench/ *.sh).
# Each must be installed here (setup has run before the tests) and come from a listed package.
# Usage: programs_come_from_setup.sh [source folder]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

known=(Xvfb xcompmgr trayer cjpeg env)

mapfile -t listed < <(scripts/setup --tests --list-packages)
declare -A in_setup=()
for p in "${listed[@]}"; do in_setup[$p]=1; done

shell_scripts=(scripts/* .ci/*)
while IFS= read -r -d '' f; do shell_scripts+=("$f"); done < <(find tests bench -name '*.sh' -print0)
mapfile -d '' cxx_sources < <(find tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# scripts/setup names every package; a program named only there is not started by anything.
starters=("${cxx_sources[@]}")
for f in "${shell_scripts[@]}"; do [[ $f == scripts/setup ]] || starters+=("$f"); done
for name in "${known[@]}"; do
  grep -qwF "$name" "${starters[@]}" || fail "$name is listed here but nothing starts it any more: take it off the list"
done

# The first literal word handed to a call that starts a process.
from_cxx=$(cat "${cxx_sources[@]}" | tr '\n' ' ' |
  grep -oE '\b(exec[lv]p?e?|posix_spawnp?|popen|system|(Spawn|Start|Launch|Run)[A-Za-z]*)[[:space:]]*\([[:space:]]*\{?[[:space:]]*(&?[A-Za-z_][A-Za-z0-9_]*[[:space:]]*,[[:space:]]*)?"[^" ]+' |
  sed -E 's/.*"//')
# Command words of the shell scripts: the first word of each command, after assignments and the words
# that only introduce one.
from_shell=$(sed -E 's/(^|[[:space:]])#.*$//' "${shell_scripts[@]}" |
  sed -E 's/(\|\||&&|[|;&({`]|\$\(|\bthen\b|\bdo\b|\belse\b)/\n/g' |
  sed -E 's/^[[:space:]]*//; :strip; s/^([A-Za-z_][A-Za-z0-9_]*=("[^"]*"|[^[:space:]]*)|!|if|elif|while|until|exec|command( -v)?|time|\$sudo|sudo|xargs|[0-9]*[<>][^[:space:]]*)[[:space:]]+//; t strip' |
  grep -oE '^[A-Za-z][A-Za-z0-9_.+-]*')

# Only programs: shell builtins and keywords, and words that name nothing installed, are no program.
declare -A path_of=()
for word in "${known[@]}" $from_cxx $from_shell; do
  [[ -n ${path_of[$word]:-} ]] && continue
  kind=$(type -t "$word" 2>/dev/null || true)
  [[ $kind == builtin || $kind == keyword || $kind == function ]] && continue
  if path=$(type -P "$word" 2>/dev/null); then
    path_of[$word]=$path
  elif [[ " ${known[*]} $from_cxx " == *" $word "* ]]; then
    fail "$word is started but not installed: add its package to scripts/setup --tests"
  fi
done

# One dpkg -S for all: each path, where its links lead, and the /bin - /usr/bin twin of each (on a
# merged-/usr system a package may list either).
declare -A owner=()
queries=()
for word in "${!path_of[@]}"; do
  for c in "${path_of[$word]}" "$(readlink -f "${path_of[$word]}")"; do
    queries+=("$c")
    case $c in
      /usr/bin/* | /usr/sbin/*) queries+=("${c#/usr}") ;;
      /bin/* | /sbin/*) queries+=("/usr$c") ;;
    esac
  done
done
while IFS= read -r line; do
  [[ $line == diversion* ]] && continue
  owner[${line#*: }]=${line%%[:,]*}
done < <(dpkg -S "${queries[@]}" 2>/dev/null || true)

package_of() {
  local c
  for c in "$1" "$(readlink -f "$1")" "${1#/usr}" "/usr$1" "$(readlink -f "$1" | sed 's|^/usr||')" "/usr$(readlink -f "$1")"; do
    [[ -n ${owner[$c]:-} ]] && { echo "${owner[$c]}"; return 0; }
  done
  return 1
}

declare -A package_for=() base=()
for word in "${!path_of[@]}"; do
  package_for[$word]=$(package_of "${path_of[$word]}") || true
done
while read -r package essential priority; do
  [[ $essential == yes || $priority == required ]] && base[$package]=1
done < <(dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' $(printf '%s\n' "${package_for[@]}" | sort -u) 2>/dev/null || true)

checked=()
for word in $(printf '%s\n' "${!path_of[@]}" | sort); do
  package=${package_for[$word]}
  if [[ -z $package ]]; then
    fail "$word (${path_of[$word]}) belongs to no Debian package"
  elif [[ -n ${in_setup[$package]:-} ]]; then
    checked+=("$word:$package")
  elif [[ -n ${base[$package]:-} ]]; then
    checked+=("$word:$package(base)")
  else
    fail "$word comes from $package, which scripts/setup --tests does not install"
  fi
done
echo "programs started, and their packages: ${checked[*]}"
((failures == 0))
