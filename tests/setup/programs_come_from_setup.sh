#!/usr/bin/env bash
# Every program that the tests, the benchmarks and the scripts start must come from a Debian package
# that `scripts/setup --tests` installs, or from one that every Debian system has (Essential, or of
# priority "required"): otherwise the README's test command fails on a fresh machine although it passes
# here, where the program happens to be installed.
#
# The programs come from three places, so that a new one is hard to forget:
# - the list below, kept by hand; each entry must still be named in the sources;
# - names handed to a call that starts a process in the C++ sources of tests/ and bench/ (execlp,
#   execvp, posix_spawnp, popen, system, and helpers named Spawn..., Start..., Launch... or Run...);
# - the command words of the shell scripts (scripts/, .ci/, tests/ and bench/ *.sh).
# Each must be installed here (setup has run before the tests) and come from a listed package.
# Usage: programs_come_from_setup.sh [source folder]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

known=(Xvfb xcompmgr trayer cjpeg env)

mapfile -t listed < <(scripts/setup --tests --list-packages)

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
  grep -oE '^(/[A-Za-z0-9_.+-]+)*/?[A-Za-z][A-Za-z0-9_.+-]*')

# Only programs: shell builtins and keywords, and words that name nothing installed, are no program.
declare -A not_a_program=() path_of=() started=()
for w in "${known[@]}" $from_cxx; do started[$w]=1; done
for w in $(compgen -b) $(compgen -k); do not_a_program[$w]=1; done
IFS=: read -r -a path_dirs <<<"$PATH"
for word in $( (printf '%s\n' "${known[@]}" $from_cxx $from_shell) | sort -u); do
  [[ -n ${not_a_program[$word]:-} ]] && continue
  if [[ $word == /* ]]; then
    [[ -f $word && -x $word ]] && path_of[$word]=$word
  else
    for dir in "${path_dirs[@]}"; do
      if [[ -f $dir/$word && -x $dir/$word ]]; then
        path_of[$word]=$dir/$word
        break
      fi
    done
  fi
  if [[ -z ${path_of[$word]:-} && -n ${started[$word]:-} ]]; then
    fail "$word is started but not installed: add its package to scripts/setup --tests"
  fi
done

# The packages a program may come from: setup's, and those every Debian system has. Their file lists
# are searched directly, which is much faster than dpkg -S; dpkg -S names the package of a program
# found in none of them.
declare -A allowed=()
for p in "${listed[@]}"; do allowed[$p]=setup; done
while read -r package essential priority; do
  [[ $essential == yes || $priority == required ]] && [[ -z ${allowed[$package]:-} ]] && allowed[$package]=base
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Essential} ${Priority}\n' | awk '$1 == "ii" { print $2, $3, $4 }')
lists=()
for p in "${!allowed[@]}"; do
  for f in "/var/lib/dpkg/info/$p.list" /var/lib/dpkg/info/"$p":*.list; do [[ -f $f ]] && lists+=("$f"); done
done

# Each path, where its links lead, and the /bin - /usr/bin twin of each (on a merged-/usr system a
# package may list either).
forms_of() {
  local c
  for c in "$1" "$(readlink -f "$1")"; do
    echo "$c"
    case $c in
      /usr/bin/* | /usr/sbin/*) echo "${c#/usr}" ;;
      /bin/* | /sbin/*) echo "/usr$c" ;;
    esac
  done
}

checked=()
for word in $(printf '%s\n' "${!path_of[@]}" | sort); do
  list=$(grep -lxF -f <(forms_of "${path_of[$word]}") "${lists[@]}" | head -n1 || true)
  if [[ -n $list ]]; then
    package=$(basename "$list" .list)
    package=${package%%:*}
    if [[ ${allowed[$package]} == base ]]; then checked+=("$word:$package(base)"); else checked+=("$word:$package"); fi
    continue
  fi
  package=$(dpkg -S $(forms_of "${path_of[$word]}") 2>/dev/null | grep -v '^diversion' | head -n1 | cut -d: -f1 || true)
  if [[ -z $package ]]; then
    fail "$word (${path_of[$word]}) belongs to no Debian package"
  else
    fail "$word comes from $package, which scripts/setup --tests does not install"
  fi
done
echo "programs started, and their packages (base: on every Debian system): ${checked[*]}"
((failures == 0))
