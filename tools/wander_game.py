#!/usr/bin/env python3
"""wander_game.py -- writes the input script of a whole game won on level 1 that a busy player might play:
SECONDS of wandering about the top-left room with the keys changing RATE times a second on average (the
enemies stay caught behind its walls meanwhile), then the key, then the star. What it is for: measuring
how long a game a recorded game's code holds (docs/links.md).

    tools/wander_game.py SEED SECONDS [RATE] > game.script
    build/zorb-replay game.script --media media --link | wc -c

It reads media/map1.txt; run it from the repository's folder. The game is checked by playing it: the
trace reaches scene 9 when it was won.
"""
import collections
import random
import sys

FRAME_MS = 1000 / 60
MOVES = {'up': (0, -4), 'down': (0, 4), 'left': (-4, 0), 'right': (4, 0)}


def main():
    seed, seconds = int(sys.argv[1]), float(sys.argv[2])
    rate = float(sys.argv[3]) if len(sys.argv) > 3 else 5.0
    chance = random.Random(seed)
    rows = open('media/map1.txt', 'rb').read().decode().split('\r\n')[:15]

    def blocked(px, py, key):
        column, row = px // 32, py // 32
        if px < 0 or py < 0 or column >= 20 or row >= 15:
            return True
        return rows[row][column] == '1' or (rows[row][column] == '2' and not key)

    # The game's wall test: the corners of the square of half-size 10 about the picture's centre.
    def fits(x, y, key=False):
        return not any(blocked(x + 16 + dx, y + 16 + dy, key) for dx in (-10, 10) for dy in (-10, 10))

    # Where the enemies cannot follow: right of the gap in row 7's wall and above row 6.
    def safe(x, y, lowest=152):
        return 104 <= x <= 290 and 32 <= y <= lowest

    def step(x, y, keys, key=False):
        nx = x + sum(MOVES[k][0] for k in keys)
        ny = y + sum(MOVES[k][1] for k in keys)
        return (nx, ny) if fits(nx, ny, key) else (x, y)

    lines = ['# A game won on level 1 after wandering about: made by tools/wander_game.py %d %g %g' % (seed, seconds, rate),
             'seed %d' % seed, '500 z', '600', '1000 space', '1100']
    # Play reads the keys on a 1/60 s beat from 3200 ms on; each change falls between two reads.
    clock = 3200 + FRAME_MS / 2
    x, y = 32, 32

    def hold(keys, frames, key=False):
        nonlocal clock, x, y
        lines.append(('%d ' % round(clock) + ' '.join(keys)).strip())
        for _ in range(frames):
            x, y = step(x, y, keys, key)
        clock += frames * FRAME_MS

    hold(['right'], 22)
    end = 3200 + seconds * 1000
    while clock < end:
        pick = chance.random()
        keys = [] if pick < 0.15 else [chance.choice(list(MOVES))]
        if pick > 0.9:
            keys.append(chance.choice(['up', 'down'] if keys[0] in ('left', 'right') else ['left', 'right']))
        frames = max(2, int(chance.expovariate(rate) * 60))
        sx, sy = x, y
        for _ in range(frames):
            sx, sy = step(sx, sy, keys)
            if not safe(sx, sy):
                break
        else:
            hold(keys, frames)

    # The shortest way on the 4-px lattice to touch a thing whose centre is at (tx, ty).
    def go(tx, ty, key):
        before = {(x, y): None}
        queue = collections.deque([(x, y)])
        while queue:
            at = queue.popleft()
            if (at[0] + 10 - tx) ** 2 + (at[1] + 10 - ty) ** 2 < 20 ** 2:
                break
            for name, (dx, dy) in MOVES.items():
                nxt = (at[0] + dx, at[1] + dy)
                if nxt not in before and fits(*nxt, key) and (key or safe(*nxt, 164)):
                    before[nxt] = (at, name)
                    queue.append(nxt)
        path = []
        while before[at]:
            at, name = before[at]
            path.append(name)
        path.reverse()
        while path:
            run = 1
            while run < len(path) and path[run] == path[0]:
                run += 1
            hold([path[0]], run, key)
            path = path[run:]

    go(160 + 14, 160 + 14, False)  # the key, cell (5, 5)
    go(192 + 14, 96 + 14, True)  # the star, cell (6, 3), through the opened key wall
    t = round(clock)
    lines += ['%d' % t, '%d space' % (t + 1500), '%d' % (t + 1600), '%d esc' % (t + 2000), '%d' % (t + 2200),
              '%d enter' % (t + 2500)]
    print('\n'.join(lines))


if __name__ == '__main__':
    main()
