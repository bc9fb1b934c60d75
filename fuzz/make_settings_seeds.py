#!/usr/bin/env python3
"""Writes the seed files of fuzz/corpus/settings_file/: small databases that the settings
store takes, and near misses that it has to turn away; and those of fuzz/corpus/settings_wal/:
a file with its write-ahead log, as the game leaves them when it is killed. Run it again after
a layout change."""
import os
import sqlite3
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "settings_file")
OUT_WAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "settings_wal")
APP_ID = 0x51565354
# Byte for byte the table the store writes (kCreateTable), or the store turns the seed away.
LAYOUT = ("CREATE TABLE settings(  key TEXT PRIMARY KEY NOT NULL,"
          "  kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),  value) WITHOUT ROWID")
GAME_VALUES = [("TotalCoins", "int", 1840), ("iscar2Purchased", "int", 1),
               ("CurDate3", "string", "-8585228512345678901"), ("tiltPlayTimes", "int", 3),
               ("PrivacyPolicyAccepted", "int", 1), ("language_select", "string", "german"),
               ("volume", "float", 0.75)]


def database(name, statements, journal="delete", app_id=APP_ID):
    path = os.path.join(OUT, name)
    for suffix in ("", "-wal", "-shm", "-journal"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")  # small seeds mutate faster
    db.execute(f"PRAGMA journal_mode = {journal}")
    db.execute(f"PRAGMA application_id = {app_id}")
    db.execute("PRAGMA user_version = 1")
    for sql, *args in statements:
        db.execute(sql, *args)
    db.commit()
    db.execute("PRAGMA journal_mode = delete" if journal != "wal" else "PRAGMA wal_checkpoint(TRUNCATE)")
    db.close()
    for suffix in ("-wal", "-shm"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    return path


def raw(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def wal_pair(name, statements, after_commit=()):
    """The file and its log while the connection that wrote them is still open, in the input
    form of the settings_wal target: the file's length in two bytes, the file, the log."""
    work = os.path.join(OUT_WAL, "work.db")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(work + suffix):
            os.remove(work + suffix)
    db = sqlite3.connect(work)
    db.execute("PRAGMA page_size = 512")
    db.execute("PRAGMA journal_mode = wal")
    db.execute("PRAGMA wal_autocheckpoint = 0")
    db.execute(f"PRAGMA application_id = {APP_ID}")
    db.execute("PRAGMA user_version = 1")
    db.execute(LAYOUT)
    db.commit()
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")  # the layout in the file, the values in the log
    for sql, *args in statements:
        db.execute(sql, *args)
    db.commit()
    for sql in after_commit:
        db.execute(sql)
    db.commit()
    with open(work, "rb") as f:
        file = f.read()
    with open(work + "-wal", "rb") as f:
        log = f.read()
    db.close()
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(work + suffix):
            os.remove(work + suffix)
    assert len(file) < 65536
    with open(os.path.join(OUT_WAL, name), "wb") as f:
        f.write(len(file).to_bytes(2, "big") + file + log)
    return file, log


def main():
    os.makedirs(OUT, exist_ok=True)
    rows = [("INSERT INTO settings VALUES(?, ?, ?)", v) for v in GAME_VALUES]
    healthy = database("healthy_wal", [(LAYOUT,)] + rows, journal="wal")
    database("healthy_rollback", [(LAYOUT,)] + rows)
    database("empty_layout", [(LAYOUT,)])
    database("values_of_the_wrong_kind", [(LAYOUT,),
             ("INSERT INTO settings VALUES('TotalCoins', 'int', 'many')",),
             ("INSERT INTO settings VALUES('CurDate3', 'string', 7)",),
             ("INSERT INTO settings VALUES('big', 'int', 9223372036854775807)",)])
    database("other_layout", [("CREATE TABLE settings(key TEXT PRIMARY KEY, value)",),
                              ("INSERT INTO settings VALUES('TotalCoins', 5)",)])
    database("foreign", [("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT)",),
                         ("INSERT INTO notes(body) VALUES('not ours')",)], app_id=0)
    database("with_index_and_view", [(LAYOUT,)] + rows + [
             ("CREATE INDEX by_kind ON settings(kind)",),
             ("CREATE VIEW coins AS SELECT value FROM settings WHERE key = 'TotalCoins'",)])
    # Near misses the store once let through (each is also a case in the settings tests).
    database("narrowed_constraint", [(LAYOUT.replace("'string'", "'strong'"),)] + rows[:2])
    database("trigger_refusing_writes", [(LAYOUT,)] + rows + [
             ("CREATE TRIGGER no_more BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'refused'); END",)])
    with open(healthy, "rb") as f:
        data = f.read()
    raw("truncated", data[: len(data) // 2])
    raw("header_only", data[:100])
    raw("zero_pages", data[:16] + bytes(len(data) - 16))
    with open(os.path.join(OUT, "healthy_rollback"), "rb") as f:
        small = bytearray(f.read())
    cell = small[108] << 8 | small[109]  # the schema's only record, on page 1
    small[cell:cell + 9] = b"\xff" * 9
    raw("schema_record_of_impossible_length", bytes(small))
    raw("header_forbids_writing", data[:18] + bytes([3]) + data[19:])
    raw("unknown_schema_format", data[:44] + bytes([0, 0, 0, 9]) + data[48:])
    raw("text", b"TotalCoins=1840\nCurDate3=-8585228512345678901\n")
    raw("empty", b"")

    os.makedirs(OUT_WAL, exist_ok=True)
    file, log = wal_pair("healthy", rows)
    wal_pair("damage_in_the_log", rows, after_commit=(
        "CREATE INDEX by_kind ON settings(kind)", "PRAGMA writable_schema = ON",
        "UPDATE sqlite_schema SET sql = 'CREATE INDEX by_kind ON settings(value)' WHERE name = 'by_kind'"))
    with open(os.path.join(OUT_WAL, "log_cut_short"), "wb") as f:
        f.write(len(file).to_bytes(2, "big") + file + log[: len(log) - 100])
    with open(os.path.join(OUT_WAL, "file_cut_short"), "wb") as f:
        f.write((len(file) - 1).to_bytes(2, "big") + file[:-1] + log)


if __name__ == "__main__":
    sys.exit(main())
