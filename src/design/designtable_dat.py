#!/usr/bin/env python3
"""Writes the standard template's design.dat from the design variable table in designtable.cpp:
every key in file order with its built-in default, Windows-1252, CR LF.

usage: designtable_dat.py <designtable.cpp> <design.dat>
"""
import re
import sys

ENTRY = re.compile(r'^\s*\{"([A-Za-z0-9_]+)", "((?:[^"\\]|\\.)*)"\},\s*$')


def main():
    source, target = sys.argv[1], sys.argv[2]
    lines = []
    in_table = False
    with open(source, encoding='utf-8') as f:
        for line in f:
            if 'designVarTable()' in line:
                in_table = True
            elif in_table and line.strip() == '}};':
                break
            m = ENTRY.match(line) if in_table else None
            if m:
                value = re.sub(r'\\(.)', r'\1', m.group(2))
                value = value.replace('\r\n', '{crlf}').replace('\r', '{crlf}').replace('\n', '{crlf}')
                lines.append('%s=%s' % (m.group(1), value))
    if len(lines) != 1456:
        sys.exit('expected 1456 design variables, found %d' % len(lines))
    with open(target, 'wb') as f:
        f.write(''.join(l + '\r\n' for l in lines).encode('cp1252'))


if __name__ == '__main__':
    main()
