// One start of a windowed program, measured from the outside (host/bench/startup.sh runs it):
//   node startup-measure.mjs <program> [args...]
// Starts the program, waits for its first-screen report on standard error, then samples the CPU
// time of the program and every process under it until all of them have been idle for a second
// ("ready"), takes their memory, stops the program and prints one JSON line:
//   { firstScreen, firstScreenSeen, ready, cpuAtFirstScreen, cpuAtReady, hostCpuAtFirstScreen,
//     hostCpuAtReady, pss, rss, hostPss, processes: [{ name, cpu, pss }], settled, report }
// where `settled` (with QUENBY_SETTLE_MS set) is { after, pss, processes } that long after ready.
// Times are milliseconds from launch; CPU times are user + system milliseconds.
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';

const [program, ...args] = process.argv.slice(2);
const tick = 1000 / 100; // USER_HZ is 100 on Linux
const idleWindow = 1000;
// A second with at most this much CPU time in the whole tree counts as idle (one clock tick:
// the kernel counts in 10 ms steps).
const idleAllowance = 10;
const sampleEvery = 25;
const giveUpAfter = 120_000;

const now = () => performance.now();

function stat(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'latin1');
    const close = text.lastIndexOf(')');
    const name = text.slice(text.indexOf('(') + 1, close);
    const fields = text.slice(close + 2).split(' ');
    return { pid, name, ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) * tick };
  } catch {
    return undefined;
  }
}

// The program and all its descendants (WebKit's web and network processes, and bwrap when the
// web view runs sandboxed).
function tree(root) {
  const all = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const found = stat(Number(entry));
    if (found) all.push(found);
  }
  const inTree = new Set([root]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const item of all) {
      if (!inTree.has(item.pid) && inTree.has(item.ppid)) {
        inTree.add(item.pid);
        grew = true;
      }
    }
  }
  return all.filter((item) => inTree.has(item.pid));
}

function memory(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'latin1');
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(text)?.[1] ?? 0) / 1024;
    return { rss: field('Rss'), pss: field('Pss') };
  } catch {
    return { rss: 0, pss: 0 };
  }
}

const launched = now();
const child = spawn(program, args, {
  stdio: ['ignore', 'ignore', 'pipe'],
  env: { ...process.env, QUENBY_REPORT_FIRST_SCREEN: '1' },
});
let stderr = '';
let report;
let firstScreenSeen;
let cpuAtFirstScreen;
let hostCpuAtFirstScreen;
child.stderr.setEncoding('utf8');
child.stderr.on('data', (chunk) => {
  stderr += chunk;
  if (report) return;
  const line = /^QUENBY_FIRST_SCREEN (.*)$/m.exec(stderr);
  if (!line) return;
  firstScreenSeen = now() - launched;
  report = JSON.parse(line[1]);
  const processes = tree(child.pid);
  cpuAtFirstScreen = processes.reduce((sum, item) => sum + item.cpu, 0);
  hostCpuAtFirstScreen = processes.find((item) => item.pid === child.pid)?.cpu ?? 0;
});
let ended = false;
child.on('exit', () => (ended = true));

const samples = []; // [time, tree CPU]
let ready;
let last = [];
while (!ended && now() - launched < giveUpAfter) {
  await new Promise((resolve) => setTimeout(resolve, sampleEvery));
  const processes = tree(child.pid);
  last = processes;
  const time = now() - launched;
  samples.push([time, processes.reduce((sum, item) => sum + item.cpu, 0)]);
  if (!report) continue;
  // The earliest sample after which the tree stayed idle for a whole window.
  const [latestTime, latestCpu] = samples[samples.length - 1];
  if (latestTime < idleWindow) continue;
  let start = samples.length - 1;
  while (start > 0 && latestTime - samples[start - 1][0] <= idleWindow) start -= 1;
  if (latestTime - samples[start][0] < idleWindow - sampleEvery) continue;
  if (latestCpu - samples[start][1] > idleAllowance) continue;
  // Walk back to where the work stopped: the last sample whose CPU time differs from now.
  let stopped = start;
  while (stopped > 0 && samples[stopped - 1][1] >= latestCpu - idleAllowance) stopped -= 1;
  ready = samples[stopped][0];
  break;
}

const byProcess = last.map((item) => ({ name: item.name, cpu: item.cpu, ...memory(item.pid) }));
const host = byProcess.find((_, index) => last[index].pid === child.pid);
// Memory once the engines' collectors have had their time (QUENBY_SETTLE_MS after ready): the
// start-up read's texts stay in the script heaps until a collection finds them unused.
const settleMs = Number(process.env.QUENBY_SETTLE_MS ?? 0);
let settled;
if (!ended && ready !== undefined && settleMs > 0) {
  await new Promise((resolve) => setTimeout(resolve, settleMs));
  const processes = tree(child.pid).map((item) => ({ name: item.name, ...memory(item.pid) }));
  settled = { after: settleMs, pss: processes.reduce((sum, item) => sum + item.pss, 0), processes };
}
const result = {
  firstScreen: report?.ms,
  firstScreenSeen,
  ready,
  cpuAtFirstScreen,
  cpuAtReady: byProcess.reduce((sum, item) => sum + item.cpu, 0),
  hostCpuAtFirstScreen,
  hostCpuAtReady: host?.cpu,
  pss: byProcess.reduce((sum, item) => sum + item.pss, 0),
  rss: byProcess.reduce((sum, item) => sum + item.rss, 0),
  hostPss: host?.pss,
  processes: byProcess,
  settled,
  report,
};
if (!ended) child.kill('SIGTERM');
await new Promise((resolve) => (ended ? resolve() : child.on('exit', resolve)));
if (!report) {
  process.stderr.write(stderr);
  console.error('the program ended or gave up before its first screen');
  process.exit(1);
}
console.log(JSON.stringify(result));
