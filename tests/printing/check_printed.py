#!/usr/bin/env python3
"""check_printed.py <gs> <printed dir> <job>...: renders each job's PostScript with Ghostscript and
checks its pixels against <job>.expect, which the Wine test wrote while it printed the job. Lines of
an expectation file (positions in pixels of the rendered page, 0,0 at its top left):

  dpi <n>                          the resolution to render at (the printer's)
  pages <n>                        the job has n pages
  page <n>                         the checks below are on page n (1 at first)
  ink <x0> <y0> <x1> <y1>          some dark pixel inside the box (ends excluded)
  clear <x0> <y0> <x1> <y1>        no dark pixel inside the box
  vline <x> <y0> <y1>              a dark line crosses every sampled row from y0 to y1 within 2
                                   pixels of column x, and none 6 pixels beside it
  hline <y> <x0> <x1>              the same for a row
  colour <x> <y> <rrggbb>          the pixel has that colour, each channel within 24
  same <job> <fraction>            each page differs from that job's page in at most that
                                   fraction of its pixels (channels more than 64 apart)
"""
import os
import subprocess
import sys


class Page:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        fields, at = [], 0
        while len(fields) < 4:  # P6, width, height, maximum; comments start with #
            while data[at:at + 1].isspace() or data[at:at + 1] == b"#":
                if data[at:at + 1] == b"#":
                    at = data.index(b"\n", at)
                at += 1
            start = at
            while not data[at:at + 1].isspace():
                at += 1
            fields.append(data[start:at])
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[at + 1:]

    def rgb(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def dark(self, x, y):
        return sum(self.rgb(x, y)) < 3 * 128

    def dark_in(self, x0, y0, x1, y1):
        return any(self.dark(x, y) for y in range(max(y0, 0), min(y1, self.height))
                   for x in range(max(x0, 0), min(x1, self.width)))


def render(gs, ps, dpi, out_dir, job):
    os.makedirs(out_dir, exist_ok=True)
    for name in os.listdir(out_dir):
        if name.startswith(job + "-"):
            os.remove(os.path.join(out_dir, name))
    pattern = os.path.join(out_dir, job + "-%d.ppm")
    subprocess.run([gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw",
                    "-r%d" % dpi, "-sOutputFile=" + pattern, ps], check=True)
    pages, n = [], 1
    while os.path.exists(pattern % n):
        pages.append(Page(pattern % n))
        n += 1
    return pages


def differing_pixels(a, b):
    """The pixels of two pages of one size whose channels are more than 64 apart."""
    row, count = 3 * a.width, 0
    for y in range(a.height):
        ra, rb = a.pixels[y * row:(y + 1) * row], b.pixels[y * row:(y + 1) * row]
        if ra != rb:
            count += sum(1 for i in range(0, row, 3)
                         if max(abs(ra[i + k] - rb[i + k]) for k in range(3)) > 64)
    return count


def line_found(page, along, across, start, end):
    """A dark line at position `across` (a column when along == "y") over start..end."""
    step = max((end - start) // 8, 1)
    for t in range(start, end + 1, step):
        def dark(offset_lo, offset_hi):
            for d in range(offset_lo, offset_hi + 1):
                x, y = (across + d, t) if along == "y" else (t, across + d)
                if page.dark(x, y):
                    return True
            return False
        if not dark(-2, 2) or dark(6, 6) or dark(-6, -6):
            return False
    return True


def check(gs, directory, job, rendered):
    failures = []
    with open(os.path.join(directory, job + ".expect")) as f:
        lines = [l.split() for l in f if l.strip()]
    dpi = int(lines[0][1])
    pages = render(gs, os.path.join(directory, job + ".ps"), dpi,
                   os.path.join(directory, "render"), job)
    rendered[job] = pages
    current = 0
    for words in lines[1:]:
        kind, args = words[0], words[1:]
        n = [int(a, 16) if kind == "colour" and i == 2 else int(a) if a.lstrip("-").isdigit()
             else a for i, a in enumerate(args)]
        if kind == "pages":
            ok = len(pages) == n[0]
        elif kind == "page":
            current = n[0] - 1
            ok = current < len(pages)
            if not ok:
                failures.append("%s: no page %d" % (job, n[0]))
                break
            continue
        else:
            page = pages[current]
            if kind == "ink":
                ok = page.dark_in(n[0] + 1, n[1] + 1, n[2], n[3])
            elif kind == "clear":
                ok = not page.dark_in(*n)
            elif kind == "vline":
                ok = line_found(page, "y", n[0], n[1], n[2])
            elif kind == "hline":
                ok = line_found(page, "x", n[0], n[1], n[2])
            elif kind == "colour":
                want = ((n[2] >> 16) & 255, (n[2] >> 8) & 255, n[2] & 255)
                got = page.rgb(n[0], n[1])
                ok = all(abs(a - b) <= 24 for a, b in zip(got, want))
                if not ok:
                    args = args + ["got", "%02x%02x%02x" % got]
            elif kind == "same":
                other = rendered.get(args[0]) or render(gs, os.path.join(directory, args[0] + ".ps"),
                                                        dpi, os.path.join(directory, "render"),
                                                        args[0])
                ok = len(other) == len(pages)
                for a, b in zip(pages, other):
                    if (a.width, a.height) != (b.width, b.height):
                        ok = False
                        continue
                    differing = differing_pixels(a, b)
                    fraction = differing / (a.width * a.height)
                    if fraction > float(args[1]):
                        ok = False
                        args = args + ["differs in %.4f" % fraction]
            else:
                ok = False
                args = args + ["(unknown check)"]
        if not ok:
            failures.append("%s page %d: %s %s" % (job, current + 1, kind, " ".join(map(str, args))))
    return failures


def main():
    gs, directory, jobs = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures, rendered = [], {}
    for job in jobs:
        if not os.path.exists(os.path.join(directory, job + ".expect")):
            failures.append("%s: no expectations (the Wine test did not print it)" % job)
            continue
        failures += check(gs, directory, job, rendered)
        print("checked", job)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
