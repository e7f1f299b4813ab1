#!/usr/bin/env bash
# Measures quintrel beside what a user would otherwise type, and prints tables of median wall
# times, CPU times (user and system, per run), ratios to the first row and peak memory. A table
# whose rows spread by more than 5% (interquartile range over median) is measured again, up to
# three times; one that still does says so under it.
#   - a 512 MiB text file already in the page cache, read by one worker and by one per processor
#     (one worker: the program run on one processor with taskset), beside references measured in
#     the same run (bench/references.cpp): a mapped scan (the counting pass over the file mapped into
#     memory, one and two threads, with none of the program's promises) and a copy alone (the
#     reads into a block, no count);
#   - the same file written a moment before the count, and settled for minutes;
#   - a 100-byte file;
#   - a sparse 1 PiB file whose text ends at 64 MiB, on one processor and on all of them;
#   - 100,000 arguments after the file name, against the same exec of /bin/true;
#   - 5,000 small Python files in 50 folders: quintrel-each against grep -l and against a loop of
#     one quintrel /Q per name; and the same files with the 512 MiB file among them, against
#     each alone;
#   - a real tree copied from the machine (the system's headers and the Python standard library),
#     the 5,000 files and 100 files of 8 MiB: quintrel-each, grep -l and rg -l -uuu against a
#     floor program of two threads that stop at the first tab (bench/each_floor.cpp), whose
#     answers must be quintrel-each's, and quintrel-each -n, which also tells where each first
#     tab stands; the real tree also with every process on one processor;
#   - quintrel-each -n against the run without it on 200 MiB files with no line end, only line
#     ends and 80-byte lines (the real tree's -n row is in its table above);
#   - a list of 1,000,000 names (most missing) read by quintrel-each --files0-from against xargs -0
#     and the floor, with peak memory; and a producer slow to write its list: when the first
#     answer comes, with --files0-from=- and with xargs -0;
#   - the Windows program under Wine: the same files, and the longest command line Windows takes,
#     and quintrel-each.exe on 500 names against a batch file's loop of one quintrel.exe per name
#     (on x86-64 hosts; on another, such as a real ARM machine, the Linux rows alone).
# Then runs the Google Benchmark programs: the counting passes, and the command line's two views.
# Not part of the tests: it prints figures, and passes or fails on nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# The Windows program runs under Wine on x86-64 hosts only; elsewhere (a real ARM machine) the
# same script measures the Linux program alone.
with_windows=no
[ "$(uname -m)" = x86_64 ] && with_windows=yes
if [ "$with_windows" = yes ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture to dpkg, for Wine's 32-bit loader (dpkg --add-architecture)"
  dpkg --add-architecture i386
  apt-get update -qq
fi
scripts/install-packages.sh g++ make cmake libbenchmark-dev libgtest-dev hyperfine ripgrep \
  python3 time
if [ "$with_windows" = yes ]; then
  scripts/install-packages.sh g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine \
    wine32:i386 wine64
fi
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
quintrel=$root/build/bench/quintrel
quintrel_each=$root/build/bench/quintrel-each
references=$root/build/bench/bench/quintrel_references

if [ "$with_windows" = yes ]; then
  # shellcheck source=scripts/wine.sh
  source scripts/wine.sh
  choose_wine
  cmake --preset "win-tests-$wine_arch" >/dev/null
  cmake --build --preset "win-tests-$wine_arch" --target quintrel quintrel-each launch >/dev/null
  exe=$root/build/win-tests-$wine_arch/quintrel.exe
  each_exe=$root/build/win-tests-$wine_arch/quintrel-each.exe
  launch=$root/build/win-tests-$wine_arch/tests/windows/launch.exe
  start_wine "$root/build/wineprefix-bench"
else
  echo "No Windows program on $(uname -m): its rows are left out."
fi

data=$(mktemp -d)
huge=""
trap 'rm -rf "$data" "$huge"; /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true' EXIT
echo "Generating 512 MiB of text in $data ..."
python3 - "$data" <<'PY'
import random, sys
random.seed(7)
words = [b"alpha", b"beta", b"gamma", b"delta", b"42", b"3.14159", b"name", b"value", b"\xc3\xa9t\xc3\xa9"]
lines, size = [], 0
while size < 1 << 20:
    line = b"".join(random.choice(words) + (b"\t" if random.random() < 0.4 else b" ")
                    for _ in range(random.randint(1, 12))) + b"\r\n"
    lines.append(line)
    size += len(line)
chunk = b"".join(lines)
with open(sys.argv[1] + "/big.txt", "wb") as f:
    for _ in range((512 << 20) // len(chunk) + 1):
        f.write(chunk)
    f.truncate(512 << 20)
with open(sys.argv[1] + "/small.txt", "wb") as f:
    f.write(chunk[:100])
arguments = "".join("arg%d\n" % i for i in range(100000))
open(sys.argv[1] + "/args.txt", "w").write(arguments)
open(sys.argv[1] + "/args-q.txt", "w").write(arguments + "/Q\n")
PY
big=$data/big.txt small=$data/small.txt

# 5,000 Python files of 5 to 200 lines in 50 folders, a few with a tab, as a repository holds
# them; their names NUL-separated, as git ls-files -z gives them, alone and with the large file.
python3 - "$data" <<'PY'
import os, random, sys
random.seed(11)
words = ["def", "return", "self", "value", "import", "os", "x", "=", "1", "(", ")", ":", "name"]
names = []
for i in range(5000):
    folder = os.path.join(sys.argv[1], "py", "pkg%02d" % (i % 50))
    os.makedirs(folder, exist_ok=True)
    lines = []
    for _ in range(random.randint(5, 200)):
        indent = "\t" if random.random() < 0.002 else "    " * random.randint(0, 3)
        lines.append(indent + " ".join(random.choice(words) for _ in range(random.randint(1, 10))))
    names.append(os.path.join(folder, "module%04d.py" % i))
    open(names[-1], "w").write("\n".join(lines) + "\n")
open(sys.argv[1] + "/py-names", "w").write("".join(n + "\0" for n in names))
middle = len(names) // 2
with_big = names[:middle] + [sys.argv[1] + "/big.txt"] + names[middle:]
open(sys.argv[1] + "/py-and-big-names", "w").write("".join(n + "\0" for n in with_big))
size = 200 * 1024 * 1024
open(sys.argv[1] + "/no-line-end.txt", "wb").write(b"x" * (size - 1) + b"\t")
open(sys.argv[1] + "/only-line-ends.txt", "wb").write(b"\n" * (size - 1) + b"\t")
open(sys.argv[1] + "/lines-80.txt", "wb").write((b"y" * 79 + b"\n") * (size // 80) + b"\t")
# A million names, as a list of a large tree gives them: the 5,000 files, every one after 199
# names that are not there.
with open(sys.argv[1] + "/million-names", "w") as million:
    for i in range(1000000):
        million.write((names[i // 200] if i % 200 == 199 else "missing/%07d.py" % i) + "\0")
# 500 names for the Windows program, one folder.
os.makedirs(sys.argv[1] + "/win", exist_ok=True)
for i in range(500):
    open(sys.argv[1] + "/win/f%03d.txt" % i, "w").write("clean\r\n" if i % 7 else "\t\r\n")
PY
# A real tree, copied from this machine's own files: the system's headers and the Python
# standard library, as found here; and 100 files of 8 MiB without a tab, every other one with one
# at its end, so that each is read whole.
real=$data/real
mkdir -p "$real"
real_sources=()
for folder in /usr/include /usr/lib/python3.[0-9]*; do
  [ -d "$folder" ] || continue
  cp -r "$folder" "$real/"
  real_sources+=("$folder")
done
(cd "$real" && find . -type f -print0 | sort -z) >"$data/real-names"
echo "The real tree: ${real_sources[*]}: $(tr -cd '\0' <"$data/real-names" | wc -c) files," \
  "$(du -sh "$real" | cut -f1)"
python3 - "$data" <<'PY'
import os, sys
folder = os.path.join(sys.argv[1], "large")
os.makedirs(folder)
line = b"value = compute(alpha, beta)  # no tab here\n"
body = (line * ((8 << 20) // len(line) + 1))[:8 << 20]
names = []
for i in range(100):
    names.append("large%03d.txt" % i)
    with open(os.path.join(folder, names[-1]), "wb") as f:
        f.write(body[:-1] + (b"\t" if i % 2 == 0 else b"\n"))
open(sys.argv[1] + "/large-names", "w").write("".join(n + "\0" for n in names))
PY
cat "$data"/py/*/*.py >/dev/null
find "$real" "$data/large" -type f -exec cat {} + >/dev/null
cat "$big" >/dev/null  # into the page cache

# A Ctrl-Z at 64 MiB in a file of 1 PiB: the readers must stop there. tmpfs holds such a file and
# reads its holes fast.
sparse_folder=/dev/shm
[ -w "$sparse_folder" ] || sparse_folder=$data
huge=$(mktemp "$sparse_folder/quintrel-bench-XXXXXX.txt")
python3 - "$huge" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.truncate(1 << 50)
    f.write(b"\t")
    f.seek((64 << 20) + 1)
    f.write(b"\x1a")
PY

# The longest command line Windows takes (32,767 characters), and the same program's plain one.
python3 - "$data" <<'PY'
import sys
line = "Quintrel small.txt"
i = 0
while len(line) + len(" arg%d" % i) <= 32767:
    line += " arg%d" % i
    i += 1
open(sys.argv[1] + "/longest.cmd", "w").write(line)
open(sys.argv[1] + "/plain.cmd", "w").write("Quintrel small.txt")
PY
windows() { printf 'Z:%s' "${1//\//\\}"; }

# name@@command
big_commands=(
  "quintrel, one worker per processor ($(nproc))@@$quintrel $big"
  "quintrel, one worker@@taskset -c 0 $quintrel $big"
  "a mapped scan, two threads@@$references mapped-scan $big 2"
  "a mapped scan, one thread@@$references mapped-scan $big 1"
  "a copy alone, one thread@@$references copy-only $big"
  "cat@@cat $big"
  "wc -l@@wc -l $big"
  "tr | wc -c@@tr -cd '\\t' < $big | wc -c"
  "rg --count-matches@@rg --count-matches '\\t' $big"
  "python bytes.count@@python3 -c 'import sys; print(open(sys.argv[1], \"rb\").read().count(b\"\\t\"))' $big"
)
# The same bytes written a moment before the count, as a build or a script leaves a file, and
# settled for minutes: both commands rewrite one byte of a file first, the first of the counted one.
fresh=$data/fresh.txt
cp "$big" "$fresh"
touch -d '-10 minutes' "$big"
rewrite() { printf 'x' | dd of="$1" bs=1 count=1 conv=notrunc status=none; }
export -f rewrite
fresh_commands=(
  "quintrel, a file written just before@@bash -c 'rewrite $fresh; $quintrel $fresh'"
  "quintrel, a file settled for minutes@@bash -c 'rewrite $data/scratch; $quintrel $big'"
)
huge_commands=(
  "quintrel, one worker per processor ($(nproc))@@$quintrel $huge"
  "quintrel, one worker@@taskset -c 0 $quintrel $huge"
)
if [ "$with_windows" = yes ]; then
  huge_commands+=(
    "quintrel.exe under Wine, one worker per processor@@$wine_loader $exe $(windows "$huge")"
    "quintrel.exe under Wine, one worker@@taskset -c 0 $wine_loader $exe $(windows "$huge")"
  )
fi
small_commands=(
  "quintrel@@$quintrel $small"
  "wc -l@@wc -l $small"
)
# xargs passes every argument to one exec (-x fails rather than split them).
arguments_commands=(
  "/bin/true, the same exec@@xargs -x -s 2000000 -a $data/args.txt /bin/true $small"
  "quintrel@@xargs -x -s 2000000 -a $data/args.txt $quintrel $small"
  "quintrel, /Q last@@xargs -x -s 2000000 -a $data/args-q.txt $quintrel $small"
)
# Each command takes the names as xargs -0 hands them over, the loop as a hook would run it.
many_commands=(
  "quintrel-each@@xargs -0 -a $data/py-names $quintrel_each"
  "grep -l with a tab pattern@@xargs -0 -a $data/py-names grep -l -P '\\t'"
  "a loop of one quintrel /Q per name@@bash -c 'while IFS= read -r -d \"\" f; do $quintrel \"\$f\" /Q >/dev/null; done < $data/py-names'"
)
# Each stops at a name's first tab; the floor first, so that the ratios are to it. Run in the
# tree's folder, with the relative names that git ls-files gives; pinned: every process of the
# command on the first processor.
each_floor=$root/build/bench/bench/quintrel_each_floor
first_tab_commands() {  # folder, file of names, the command's prefix
  local folder=$1 names=$2 pin=$3
  printf '%s\n' \
    "the floor: 2 threads that open, read and close, and stop at the first tab@@cd $folder && $pin xargs -0 -a $names $each_floor 2" \
    "quintrel-each --files0-from=F@@cd $folder && $pin $quintrel_each --files0-from=$names" \
    "quintrel-each@@cd $folder && $pin xargs -0 -a $names $quintrel_each" \
    "quintrel-each -n, each first tab's line and column@@cd $folder && $pin xargs -0 -a $names $quintrel_each -n" \
    "grep -l with a tab pattern@@cd $folder && $pin xargs -0 -a $names grep -l -P '\\t'" \
    "rg -l -uuu@@cd $folder && $pin xargs -0 -a $names rg -l -uuu '\\t'"
}
# The list of a million names, read by quintrel-each itself and handed over by xargs -0; the
# floor opens each name in the same way. Standard error (a line for each missing name) is kept
# apart, as a user's terminal would show it.
million_commands=(
  "the floor: 2 threads that open, read and close, and stop at the first tab@@xargs -0 -a $data/million-names $each_floor 2"
  "quintrel-each --files0-from=F@@$quintrel_each --files0-from=$data/million-names 2>/dev/null"
  "quintrel-each --files0-from=- from a pipe@@bash -c 'cat $data/million-names | $quintrel_each --files0-from=- 2>/dev/null'"
  "xargs -0 quintrel-each@@xargs -0 -a $data/million-names $quintrel_each 2>/dev/null"
)
# -n against the run without it on 200 MiB files of the kinds that users' files come in: no
# line end (minified code, one-line JSON), only line ends, 80-byte lines; the tab last in each.
place_commands=()
for kind in no-line-end only-line-ends lines-80; do
  place_commands+=(
    "quintrel-each, $kind@@$quintrel_each $data/$kind.txt"
    "quintrel-each -n, $kind@@$quintrel_each -n $data/$kind.txt"
  )
done
mixed_commands=(
  "quintrel-each, the 512 MiB file among the 5,000@@xargs -0 -a $data/py-and-big-names $quintrel_each"
  "quintrel-each, the 512 MiB file alone@@$quintrel_each $big"
  "quintrel-each, the 5,000 files alone@@xargs -0 -a $data/py-names $quintrel_each"
)
if [ "$with_windows" = yes ]; then
  # The loop that quintrel-each.bat ran before quintrel-each.exe: one quintrel.exe per name.
  printf '@echo off\r\n:next\r\nif "%%~1"=="" goto :eof\r\n"%s" "%%~1" /Q > nul\r\nshift\r\ngoto next\r\n' \
    "$(windows "$exe")" >"$data/win/loop.bat"
  win_names=$(cd "$data/win" && ls f*.txt | tr '\n' ' ')
  each_windows_commands=(
    "quintrel-each.exe@@bash -c 'cd $data/win && $wine_loader $each_exe $win_names'"
    "a batch file's loop of one quintrel.exe per name@@bash -c 'cd $data/win && $wine_loader cmd /c loop.bat $win_names'"
  )
  windows_commands=(
    "quintrel.exe under Wine, one worker per processor@@$wine_loader $exe $(windows "$big")"
    "quintrel.exe under Wine, one worker@@taskset -c 0 $wine_loader $exe $(windows "$big")"
    "quintrel.exe under Wine, 100-byte file@@$wine_loader $exe $(windows "$small")"
  )
  windows_line_commands=(
    "plain command line@@$wine_loader $launch $exe $(windows "$data/plain.cmd")"
    "32,767 characters@@$wine_loader $launch $exe $(windows "$data/longest.cmd")"
  )
fi

peak_kib() {  # peak resident memory of one run, in KiB; quintrel's exit code 1 is no failure
  { /usr/bin/time -f %M bash -c "exec $1 >/dev/null" 2>&1 >/dev/null || true; } | tail -n 1
}

measure() {  # title, hyperfine options, then name@@command pairs
  local title=$1 options=$2 attempt
  shift 2
  local args=() peaks=()
  for entry in "$@"; do
    args+=(-n "${entry%%@@*}" "${entry#*@@}")
    peaks+=("$(peak_kib "${entry#*@@}")")
  done
  for attempt in 1 2 3; do
    # shellcheck disable=SC2086
    (cd "$data" && hyperfine -i --style none $options --export-json "$data/result.json" \
      "${args[@]}" >/dev/null 2>&1)
    python3 - "$data/result.json" <<'PY' && break
import json, statistics, sys
for result in json.load(open(sys.argv[1]))["results"]:
    q = statistics.quantiles(result["times"], n=4)
    if (q[2] - q[0]) / statistics.median(result["times"]) > 0.05:
        sys.exit(1)
PY
  done
  python3 - "$data/result.json" "$title" "${peaks[@]}" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
peaks = sys.argv[3:]
base = statistics.median(results[0]["times"])
print(f"\n{sys.argv[2]}\n")
base_cpu = results[0]["user"] + results[0]["system"]
print("| command | median wall time | CPU time | ratio to the first row | CPU ratio | spread | peak memory |")
print("|---|---:|---:|---:|---:|---:|---:|")
noisy = []
for result, peak in zip(results, peaks):
    median = statistics.median(result["times"])
    q = statistics.quantiles(result["times"], n=4)
    spread = (q[2] - q[0]) / median
    cpu = result["user"] + result["system"]
    name = result['command'].replace('|', '\\|')
    if spread > 0.05:
        noisy.append(name)
    print(f"| {name} | {median * 1000:.1f} ms | {cpu * 1000:.1f} ms | {median / base:.2f} |"
          f" {cpu / base_cpu:.2f} | {spread * 100:.0f}% | {int(peak) / 1024:.1f} MiB |")
if noisy:
    print(f"\nStill spread by more than 5% after three runs: {', '.join(noisy)}.")
PY
}

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
  "$(free -g | awk '/Mem:/ {print $2}') GiB, kernel $(uname -r)"
measure "512 MiB text file in the page cache" "--warmup 3 --runs 30" "${big_commands[@]}"
measure "512 MiB, written just before or settled" "--warmup 3 --runs 30" "${fresh_commands[@]}"
measure "100-byte file" "-N --warmup 50 --runs 1000" "${small_commands[@]}"
measure "1 PiB sparse file whose text ends at 64 MiB" "--warmup 3 --runs 20" "${huge_commands[@]}"
measure "100,000 arguments after the file name" "--warmup 3 --runs 20" "${arguments_commands[@]}"
measure "5,000 small Python files" "--warmup 1 --runs 5" "${many_commands[@]}"
# The floor's answers are quintrel-each's: the same names hold tabs.
for set in real large py; do
  folder=$data/$set
  [ "$set" = py ] && folder=$data
  names=$data/$set-names
  each_answer=$(cd "$folder" && xargs -0 -a "$names" "$quintrel_each" | sed 's/: holds tabs$//' || true)
  floor_answer=$(cd "$folder" && xargs -0 -a "$names" "$each_floor" 2)
  if [ "$each_answer" != "$floor_answer" ]; then
    echo "The floor program and quintrel-each disagree on the $set files." >&2
    exit 1
  fi
  echo "On the $set files the floor and quintrel-each agree: $(printf '%s' "$each_answer" | grep -c .) hold tabs."
done
mapfile -t real_commands < <(first_tab_commands "$data/real" "$data/real-names" "")
mapfile -t real_pinned_commands < <(first_tab_commands "$data/real" "$data/real-names" "taskset -c 0")
mapfile -t py_first_tab_commands < <(first_tab_commands "$data" "$data/py-names" "")
mapfile -t large_commands < <(first_tab_commands "$data/large" "$data/large-names" "")
measure "The real tree ($(nproc) processors)" "--warmup 2 --runs 15" "${real_commands[@]}"
measure "The real tree, every process on one processor" "--warmup 2 --runs 15" \
  "${real_pinned_commands[@]}"
measure "5,000 small Python files, against the floor" "--warmup 2 --runs 15" \
  "${py_first_tab_commands[@]}"
measure "100 files of 8 MiB" "--warmup 2 --runs 15" "${large_commands[@]}"
measure "-n against the run without it, 200 MiB files with the tab last" "--warmup 3 --runs 20" \
  "${place_commands[@]}"
measure "A list of 1,000,000 names (995,000 missing)" "--warmup 1 --runs 5" "${million_commands[@]}"
# A producer that is slow to write its list, as find over a cold tree is: the 5,000 names, a
# hundred at a time, a millisecond apart. When does the first answer come, and the last?
python3 - "$data" "$quintrel_each" <<'PY'
import subprocess, sys, time
data, each = sys.argv[1], sys.argv[2]
names = open(data + "/py-names", "rb").read().split(b"\0")[:-1]
tab_first = data + "/tab-first.txt"
open(tab_first, "w").write("\t")
names = [tab_first.encode()] + names
print("\nA producer slow to write 5,001 names (100 at a time, 1 ms apart), the first with a tab\n")
print("| command | list written | first answer | last answer |")
print("|---|---:|---:|---:|")
for title, command in (("quintrel-each --files0-from=-", [each, "--files0-from=-"]),
                       ("xargs -0 quintrel-each", ["xargs", "-0", each])):
    start = time.monotonic()
    run = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL)
    import threading
    first = []
    def read():
        line = run.stdout.readline()
        first.append(time.monotonic() - start)
        run.stdout.read()
    reader = threading.Thread(target=read)
    reader.start()
    for at in range(0, len(names), 100):
        run.stdin.write(b"".join(n + b"\0" for n in names[at:at + 100]))
        run.stdin.flush()
        time.sleep(0.001)
    written = time.monotonic() - start
    run.stdin.close()
    reader.join()
    run.wait()
    ended = time.monotonic() - start
    print(f"| {title} | {written * 1000:.0f} ms | {first[0] * 1000:.0f} ms | {ended * 1000:.0f} ms |")
PY
measure "5,000 small Python files and the 512 MiB file" "--warmup 3 --runs 20" "${mixed_commands[@]}"
python3 - "$data/result.json" <<'PY'
import json, statistics, sys
among, big, small = (statistics.median(r["times"]) * 1000 for r in json.load(open(sys.argv[1]))["results"])
print(f"\nThe 512 MiB file among the 5,000: {among:.1f} ms; the two alone, added: {big + small:.1f} ms.")
PY
if [ "$with_windows" = yes ]; then
  measure "The Windows program under Wine ($wine_arch), 512 MiB and 100-byte files" \
    "--warmup 3 --runs 20" "${windows_commands[@]}"
  measure "The Windows program under Wine ($wine_arch), started through launch.exe" \
    "--warmup 3 --runs 20" "${windows_line_commands[@]}"
  measure "The Windows programs under Wine ($wine_arch), 500 names" "--warmup 1 --runs 3" \
    "${each_windows_commands[@]}"
fi

echo
echo "Counting passes alone (Google Benchmark):"
build/bench/bench/quintrel_kernels_bench --benchmark_min_time=0.2 2>/dev/null
echo
echo "The command line's two views (Google Benchmark; flat bytes per second: linear cost):"
build/bench/bench/quintrel_command_line_bench --benchmark_min_time=0.2 2>/dev/null
