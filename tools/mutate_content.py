#!/usr/bin/env python3
"""Random mutations of the shipped scene, template and asset files: each mutated content folder is
checked with --validate and, when it passes, played headless with the bot. Counts clean errors,
passes, crashes, hangs and sanitizer reports.

    tools/mutate_content.py BINARY COUNT [--seed N] [--jobs N] [--seconds S]
"""
import argparse, glob, json, os, random, shutil, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ODD_VALUES = [None, 0, -1, 1e308, -1e308, 2147483647, -2147483648, 2000000000, "", "x" * 300,
              [], {}, True, 0.5, [1, 2, 3], {"ref": "nobody"}, {"asset": "assets/none.json"}]


def paths(v, path=()):
    yield path
    if isinstance(v, dict):
        for k, x in v.items():
            yield from paths(x, path + (k,))
    elif isinstance(v, list):
        for i, x in enumerate(v):
            yield from paths(x, path + (i,))


def mutate_json(doc, rng):
    spots = [p for p in paths(doc) if p]
    p = rng.choice(spots)
    parent = doc
    for k in p[:-1]:
        parent = parent[k]
    kind = rng.randrange(4)
    if kind == 0:
        parent[p[-1]] = rng.choice(ODD_VALUES)
    elif kind == 1 and isinstance(parent, dict):
        del parent[p[-1]]
    elif kind == 2 and isinstance(parent, list):
        parent.append(parent[p[-1]])
    else:
        parent[p[-1]] = [parent[p[-1]]]
    return json.dumps(doc), "/".join(map(str, p)), kind


def mutate_bytes(text, rng):
    b = bytearray(text.encode())
    if rng.random() < 0.5:
        del b[rng.randrange(len(b)):]
    else:
        for _ in range(rng.randint(1, 4)):
            b[rng.randrange(len(b))] = rng.randrange(256)
    return bytes(b)


def one(args, files, index):
    rng = random.Random(args.seed * 100003 + index)
    rel = rng.choice(files)
    work = tempfile.mkdtemp(prefix="mf-mutate-")
    try:
        content = os.path.join(work, "content")
        shutil.copytree(SRC, content)
        text = open(os.path.join(SRC, rel)).read()
        if rng.random() < 0.8:
            out, where, kind = mutate_json(json.loads(text), rng)
            open(os.path.join(content, rel), "w").write(out)
            what = f"{rel} {where} kind {kind}"
        else:
            open(os.path.join(content, rel), "wb").write(mutate_bytes(text, rng))
            what = f"{rel} bytes"
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0:abort_on_error=0",
                   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="0")
        def run(cmd):
            try:
                r = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=args.timeout, env=env)
                sanitizer = "runtime error" in r.stderr or "Sanitizer" in r.stderr
                return r.returncode, sanitizer, r.stderr
            except subprocess.TimeoutExpired:
                return "hang", False, ""
        rc, san, err = run([args.binary, "--validate", "--content", content])
        if rc == "hang" or san or rc not in (0, 1):
            return "validate-" + ("hang" if rc == "hang" else "crash"), what, err[-600:]
        if rc == 1:
            return "clean-error", what, ""
        scene = os.path.basename(rel)[:-5] if rel.startswith("scenes/") else rng.choice(["Station 1", "Station 2", "Tutorial Scene", "Main Panel"])
        rc, san, err = run([args.binary, "--headless", "--autoplay", "--seconds", str(args.seconds), "--scene", scene,
                            "--content", content, "--prefs", os.path.join(work, "p.sqlite")])
        if rc == "hang":
            return "run-hang", what, ""
        if san or rc not in (0, 1):
            return "run-crash", what, err[-600:]
        return "pass" if rc == 0 else "run-clean-error", what, ""
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("count", type=int)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=4)
    ap.add_argument("--timeout", type=float, default=300)
    args = ap.parse_args()
    files = sorted(os.path.relpath(f, SRC) for f in glob.glob(SRC + "/scenes/*.json") +
                   glob.glob(SRC + "/templates/**/*.json", recursive=True) +
                   glob.glob(SRC + "/assets/**/*.json", recursive=True))
    counts = {}
    with ThreadPoolExecutor(args.jobs) as pool:
        for outcome, what, err in pool.map(lambda i: one(args, files, i), range(args.count)):
            counts[outcome] = counts.get(outcome, 0) + 1
            if outcome not in ("clean-error", "pass", "run-clean-error"):
                print(f"{outcome}: {what}\n{err}", flush=True)
    print(json.dumps(counts, sort_keys=True))
    return 0 if all(k in ("clean-error", "pass", "run-clean-error") for k in counts) else 1


if __name__ == "__main__":
    sys.exit(main())
