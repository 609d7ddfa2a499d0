// Runs random review sequences through ts-fsrs, the reference implementation of FSRS, and
// writes each review and the card the reference gives after it, for compare.cpp to replay.
//   node reference.mjs COUNT SEED OUTPUT
import { writeFileSync } from 'node:fs';
import { createEmptyCard, fsrs, generatorParameters, Rating, FSRSVersion } from 'ts-fsrs';

const [count, seed, output] = [Number(process.argv[2]), Number(process.argv[3]), process.argv[4]];

// mulberry32: the same sequences for the same seed, on every machine.
let state = seed >>> 0;
function random() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const between = (low, high) => low + Math.floor(random() * (high - low + 1));
const pick = (weights) => {
  let x = random() * weights.reduce((a, b) => a + b, 0);
  for (let i = 0; i < weights.length; i++) if ((x -= weights[i]) < 0) return i;
  return weights.length - 1;
};

const minute = 60 * 1000;
const day = 24 * 60 * minute;
// The next review: on time, early, late, within the same minute, or long after.
function nextReview(card, now) {
  const due = card.due.getTime();
  switch (pick([40, 15, 20, 10, 10, 5])) {
    case 0: return Math.max(now + 1, due + between(0, 59) * minute);
    case 1: return now + Math.floor(random() * Math.max(1, due - now));
    case 2: return due + Math.floor(random() * 3 * Math.max(minute, due - now));
    case 3: return now + between(1, 59) * 1000;
    case 4: return now + between(1, 48) * 60 * minute + between(0, 59) * minute;
    default: return due + between(30, 900) * day;
  }
}

const lines = [`# ts-fsrs ${FSRSVersion}`];
const num = (x) => String(x);
for (let s = 0; s < count; s++) {
  // Most sequences at the default retention, the others anywhere a user may set it.
  const retention = random() < 0.5 ? 0.9 : Math.round((0.7 + random() * 0.29) * 100) / 100;
  const scheduler = fsrs(generatorParameters({ request_retention: retention, enable_fuzz: false }));
  let now = Date.UTC(2024, 0, 1) + Math.floor(random() * 3 * 365 * day);
  let card = createEmptyCard(new Date(now));
  const reviews = between(1, 40);
  lines.push(`sequence ${num(retention)} ${num(now)} ${reviews}`);
  for (let r = 0; r < reviews; r++) {
    if (r > 0) now = nextReview(card, now);
    const rating = [Rating.Again, Rating.Hard, Rating.Good, Rating.Easy][pick([20, 15, 55, 10])];
    card = scheduler.next(card, new Date(now), rating).card;
    lines.push([
      'review', num(now), num(rating), num(card.due.getTime()), num(card.stability),
      num(card.difficulty), num(card.elapsed_days), num(card.scheduled_days), num(card.reps),
      num(card.lapses), num(card.learning_steps), num(card.state),
      num(card.last_review ? card.last_review.getTime() : -1),
    ].join(' '));
  }
}
writeFileSync(output, lines.join('\n') + '\n');
