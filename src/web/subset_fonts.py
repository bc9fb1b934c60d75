#!/usr/bin/env python3
"""Cuts the fonts the text atlas opens down to the characters the game can show.

Usage: subset_fonts.py SRC_DIR OUT_DIR. Every character outside ASCII in the
sources' string literals is kept (the prompts' Japanese, Korean and Chinese
among them), with printable ASCII and Latin-1 for names and numbers. The fonts
land under OUT_DIR/root at the paths the atlas opens, so the browser build
finds them where the window game does.
"""
import pathlib
import re
import subprocess
import sys

FONTS = [
    ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", None),
    ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", None),
    ("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0),
]
LITERAL = re.compile(r'u8?"((?:[^"\\\n]|\\.)*)"|"((?:[^"\\\n]|\\.)*)"')


def game_characters(src: pathlib.Path) -> str:
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for m in LITERAL.finditer(text):
            chars.update(ch for ch in (m.group(1) or m.group(2) or "") if ord(ch) > 0x7F)
    return "".join(sorted(chars))


def main() -> int:
    src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    text_file = out / "characters.txt"
    text_file.write_text(game_characters(src), encoding="utf-8")
    for font, number in FONTS:
        target = out / "root" / font.lstrip("/")
        target.parent.mkdir(parents=True, exist_ok=True)
        cmd = ["pyftsubset", font, f"--text-file={text_file}", f"--output-file={target}",
               "--layout-features=*", "--no-hinting", "--desubroutinize", "--drop-tables+=FFTM"]
        if number is not None:
            cmd.append(f"--font-number={number}")
        subprocess.run(cmd, check=True)
    (out / "stamp").write_text("")
    return 0


if __name__ == "__main__":
    sys.exit(main())
