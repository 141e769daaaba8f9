#!/usr/bin/env python3
"""Writes the key lines of a stage solution from its move lines (not run by the build).

  moves.py STAGE.solution ...

A solution is a headless script (see platform/headless/script.h). Its lines up to the first
move line (`#>`) are kept as they stand (the setup keys); from there on every `#>` line is
kept and followed by the script lines it stands for, so the moves are the solution's source
and its explanation at once. Move words, in order on a line:

  wait TEXT...   wait for a game event (`wait step 3`, `wait child 4 2`); the words after
                 `wait` up to the end of the line are the event. Times count from here.
  +N             let N frames pass
  R3 L1 U2 D4    the father walks that many cells (a held arrow key; 16 frames a cell at
                 normal speed, see `cell`)
  fR fL fU fD    the father turns to face that way without moving (Shift held, one frame)
  C V B          the slot key: takes from / uses on the cell in front of the father
  Space          uses the selected slot on the front cell (turns a sign)
  cell N         frames a cell from here on (16 normal; 8 while a speed-up is active)
"""
import re
import sys

KEYS = {'R': 'Right', 'L': 'Left', 'U': 'Up', 'D': 'Down'}


def expand(words, state):
    out = []
    i = 0
    while i < len(words):
        w = words[i]
        if w == 'wait':
            out.append('wait ' + ' '.join(words[i + 1:]))
            state['t'] = 0
            break
        t = state['t']
        if re.fullmatch(r'\+\d+', w):
            state['t'] += int(w[1:])
        elif re.fullmatch(r'[RLUD]\d+', w):
            n = int(w[1:])
            k = KEYS[w[0]]
            out.append('+%d down %s' % (t, k))
            state['t'] = t + state['cell'] * n
            out.append('+%d up %s' % (state['t'], k))
        elif re.fullmatch(r'f[RLUD]', w):
            k = KEYS[w[1]]
            out += ['+%d down Shift' % t, '+%d down %s' % (t, k),
                    '+%d up %s' % (t + 1, k), '+%d up Shift' % (t + 1)]
            state['t'] = t + 1
        elif w in ('C', 'V', 'B', 'Space'):
            out.append('+%d press %s' % (t, w))
            state['t'] = t + 1
        elif w == 'cell':
            state['cell'] = int(words[i + 1])
            i += 1
        else:
            raise SystemExit('unknown move word %r' % w)
        i += 1
    return out


def process(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().rstrip('\n').split('\n')
    first = next((i for i, l in enumerate(lines) if l.startswith('#>')), None)
    if first is None:
        return
    out = lines[:first]
    state = {'t': 0, 'cell': 16}
    for l in lines[first:]:
        if l.startswith('#>'):
            out.append(l)
            out += expand(l[2:].split('#')[0].split(), state)
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        sys.exit(2)
    for p in sys.argv[1:]:
        process(p)
