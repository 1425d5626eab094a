#!/usr/bin/env python3
"""Writes sample_problems.cp, the project's sample collection, from the
published directmates of tests/data/directmates.tsv.

Each row becomes one entry, numbered from 1 in the order of the table:
  - the stipulation "#n";
  - the description "<row id> shortest=<yes|no> | <authors> | <source>", where
    shortest=yes says that no mate in n-1 exists (later tests rely on it);
  - the FEN placement field alone;
  - every key the independent solver found, as answer items in the program's
    own move text (e7e8q becomes e7-e8Q, e1g1 becomes 0-0, Qd1-h5, Ng1:f3).
The file is written exactly as the program's collection writer lays it out,
so that loading and saving it changes nothing.

The long table (long-directmates.tsv) has a solver_s column in place of
shortest; its entries say "solver_s=<seconds>" instead (that solver's time on
one core), so the same script turns it into a collection for the benchmarks.

Usage: scripts/make_sample_problems.py [path/to/directmates.tsv] [output]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def squares_of(placement):
    board = {}
    for r, rank in enumerate(placement.split('/')):
        f = 0
        for c in rank:
            if c.isdigit():
                f += int(c)
            else:
                board[(7 - r) * 8 + f] = c
                f += 1
    return board


def square(name):
    return (int(name[1]) - 1) * 8 + (ord(name[0]) - ord('a'))


def move_text(board, uci):
    frm, to = square(uci[0:2]), square(uci[2:4])
    piece = board.get(frm, '')
    kind = piece.upper()
    if kind == 'K' and frm == 4 and to in (6, 2) and len(uci) == 4:
        return '0-0' if to == 6 else '0-0-0'
    capture = to in board or (kind == 'P' and uci[0] != uci[2])
    text = '' if kind == 'P' else (kind or 'E')
    text += uci[0:2] + (':' if capture else '-') + uci[2:4]
    if len(uci) == 5:
        text += uci[4].upper()
    return text


def main():
    tsv = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'tests', 'data', 'directmates.tsv')
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'sample_problems.cp')
    entries = []
    columns = None
    with open(tsv, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            if line.startswith('id\t'):
                columns = line.split('\t')
                continue
            row = dict(zip(columns, line.split('\t')))
            row_id, n, fen, keys = row['id'], row['n'], row['fen'], row['keys_uci']
            authors, source = row['authors'], row['source']
            note = 'shortest=' + row['shortest'] if 'shortest' in row else 'solver_s=' + row['solver_s']
            placement = fen.split(' ')[0]
            board = squares_of(placement)
            items = ', '.join(' ' + move_text(board, k) for k in keys.split())
            number = len(entries) + 1
            entries.append(
                '\n%d #%s\n{\n\tDescription: %s %s | %s | %s\n\tFEN: %s\n\tAnswer: %s\n}\n'
                % (number, n, row_id, note, authors, source, placement, items))
    with open(out, 'w', encoding='utf-8', newline='\n') as f:
        f.write('UTF-8\n\n' + ''.join(entries))


if __name__ == '__main__':
    main()
