// Draws the analysis page from the figures in #report-data. Tables are plain DOM; charts are
// Chart.js, without animation, so that the page is complete once this script has run.
(function() {
'use strict';
const data = JSON.parse(document.getElementById('report-data').textContent);
const bandColours = {
  '160m': '#8c564b',
  '80m': '#9467bd',
  '40m': '#d62728',
  '20m': '#2ca02c',
  '15m': '#1f77b4',
  '10m': '#ff7f0e'
};
const colourOf = (band, i) => bandColours[band] || ['#7f7f7f', '#bcbd22', '#17becf'][i % 3];
Chart.defaults.animation = false;
Chart.defaults.maintainAspectRatio = false;
Chart.defaults.font.size = 11;

function el(tag, attrs, ...children) {
  const node = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) node.setAttribute(k, v);
  for (const c of children) node.append(c);
  return node;
}
function p(text, cls) {
  return el('p', cls ? {class: cls} : {}, text);
}
function table(head, rows, totalRow) {
  const t = el('table');
  t.append(el('thead', {}, el('tr', {}, ...head.map(h => el('th', {}, String(h))))));
  const body = el('tbody');
  for (const r of rows)
    body.append(
        el('tr', {}, ...r.map((c, i) => el('td', i === 0 ? {class: 'text'} : {}, String(c)))));
  if (totalRow)
    body.append(
        el('tr', {class: 'total'},
           ...totalRow.map((c, i) => el('td', i === 0 ? {class: 'text'} : {}, String(c)))));
  t.append(body);
  return t;
}
function chart(section, id, config, small) {
  const canvas = el('canvas', {id: id});
  section.append(el('div', {class: small ? 'chart small' : 'chart'}, canvas));
  return new Chart(canvas, config);
}
// Minutes since the first hour of the rate sheet, for the charts' linear time axes.
const parseTime = t => Date.UTC(
    +t.slice(0, 4), +t.slice(5, 7) - 1, +t.slice(8, 10), +t.slice(11, 13), +t.slice(14, 16));
const origin = data.rateSheet.hours.length ? parseTime(data.rateSheet.hours[0].start) : 0;
const minuteOf = t => (parseTime(t) - origin) / 60000;
const clock = m => new Date(origin + m * 60000).toISOString().slice(5, 16).replace('T', ' ');
const periods = data.rateGraph.periods;
const end = periods.length ? minuteOf(periods[periods.length - 1].start) + 10 : 60;
// Hourly ticks over at most two days; over a longer span Chart.js chooses.
const timeAxis = {
  type: 'linear',
  min: 0,
  max: Math.ceil(end / 60) * 60,
  ticks:
      {callback: clock, stepSize: end <= 2880 ? 60 : undefined, maxRotation: 0, autoSkipPadding: 20}
};
const hm = minutes =>
    Math.floor(minutes / 60) + ' h ' + String(minutes % 60).padStart(2, '0') + ' min';
const section = id => document.getElementById(id);
const sum = a => a.reduce((x, y) => x + y, 0);

document.getElementById('title').textContent =
    'SKOLP New Year RTTY Contest ' + data.contestEnd.slice(-4) + ': ' + (data.call || 'no call');
document.getElementById('subtitle').textContent = 'Contest ' + data.contestStart + ' to ' +
    data.contestEnd + '. ' + data.result.total.qsos +
    ' QSOs in the log, scored by the contest module.';

// Result.
function drawResult() {
  const s = section('result'), r = data.result;
  const rowCells = row => [row.band, row.qsos, row.points, ...row.multipliers];
  const t =
      table(['Band', 'QSOs', 'Points', ...r.columns], r.rows.map(rowCells), rowCells(r.total));
  t.id = 'result-table';
  s.append(t, el('p', {id: 'score-line'}, el('strong', {}, r.scoreLine)));
  chart(
      s, 'result-chart', {
        type: 'bar',
        data: {
          labels: r.rows.map(x => x.band),
          datasets: [
            {
              label: 'QSOs',
              data: r.rows.map(x => x.qsos),
              backgroundColor: '#4e79a7',
              yAxisID: 'y'
            },
            {
              label: 'DXCC',
              data: r.rows.map(x => x.multipliers[0]),
              backgroundColor: '#f28e2b',
              yAxisID: 'y2'
            },
            {
              label: 'Call areas',
              data: r.rows.map(x => sum(x.multipliers.slice(1))),
              backgroundColor: '#59a14f',
              yAxisID: 'y2'
            }
          ]
        },
        options: {
          scales: {
            y: {title: {display: true, text: 'QSOs'}},
            y2: {
              position: 'right',
              grid: {drawOnChartArea: false},
              title: {display: true, text: 'multipliers'}
            }
          }
        }
      },
      true);
  s.append(
      el('details', {}, el('summary', {}, 'The module\'s result text'), el('pre', {}, r.text)));
}

// Rate sheet.
function drawRateSheet() {
  const s = section('rates'), rs = data.rateSheet;
  const totals = data.bands.map((_, i) => sum(rs.hours.map(h => h.perBand[i])));
  const t = table(
      ['Hour (UTC)', ...data.bands, 'Total'],
      rs.hours.map(h => [h.start.slice(0, 13) + 'h', ...h.perBand, h.total]),
      ['Total', ...totals, sum(totals)]);
  t.id = 'rate-table';
  const best = b => b.qsos ?
      b.qsos + ' QSOs from ' + b.start + ' (' + Math.round(b.qsos * 60 / b.minutes) + ' per hour)' :
      'none';
  s.append(
      el('p', {id: 'best-rates'},
         'Best 60 minutes: ' + best(rs.best60) + '. Best 10 minutes: ' + best(rs.best10) + '.'),
      t);
}

// Rate graph.
function drawRateGraph() {
  const s = section('rate-graph');
  const datasets =
      data.bands.map((band, i) => ({
                       type: 'bar',
                       label: band,
                       backgroundColor: colourOf(band, i),
                       yAxisID: 'y',
                       order: 1,
                       data: periods.map(x => ({x: minuteOf(x.start) + 5, y: x.perBand[i]})),
                       barPercentage: 1,
                       categoryPercentage: 1
                     }));
  datasets.push({
    type: 'line',
    label: 'Claimed score',
    borderColor: '#222',
    backgroundColor: '#222',
    pointRadius: 0,
    borderWidth: 2,
    yAxisID: 'y2',
    order: 0,
    data: periods.map(x => ({x: minuteOf(x.start) + 10, y: x.score}))
  });
  s.append(p(
      'QSOs per 10 minutes, stacked by band; the line is the claimed score as it stood.', 'note'));
  chart(s, 'rate-chart', {
    data: {datasets: datasets},
    options: {
      parsing: true,
      scales: {
        x: Object.assign({stacked: true}, timeAxis),
        y: {stacked: true, title: {display: true, text: 'QSOs / 10 min'}},
        y2: {
          position: 'right',
          beginAtZero: true,
          grid: {drawOnChartArea: false},
          title: {display: true, text: 'score'}
        }
      }
    }
  });
}

// Operating time.
function drawOperating() {
  const s = section('operating'), o = data.operating;
  s.append(
      el('p', {id: 'on-time'},
         'First QSO ' + (o.firstQso || '-') + ', last QSO ' + (o.lastQso || '-') +
             '. On-time: ' + hm(o.onTimeMinutes) +
             ' (first to last QSO without the off-times). Off-times of at least ' +
             o.offTimeMinimum + ' minutes: ' + o.offTimes.length + '.'));
  if (o.offTimes.length) {
    const t = table(
        ['Off from', 'Back at', 'Length'], o.offTimes.map(x => [x.start, x.end, hm(x.minutes)]));
    t.id = 'off-times';
    s.append(t);
  }
}

// Band changes.
function drawBandChanges() {
  const s = section('bands'), b = data.bandChanges;
  s.append(el('p', {id: 'band-change-count'}, b.count + ' band changes.'));
  const order = data.bands;
  chart(
      s, 'band-chart', {
        type: 'bar',
        data: {
          labels: order,
          datasets: [{
            label: 'on the band',
            data: b.strip.map(r => ({y: r.band, x: [minuteOf(r.start), minuteOf(r.end) + 1]})),
            backgroundColor: b.strip.map(r => colourOf(r.band, order.indexOf(r.band))),
            barPercentage: 0.9,
            categoryPercentage: 1
          }]
        },
        options: {indexAxis: 'y', plugins: {legend: {display: false}}, scales: {x: timeAxis}}
      },
      true);
}

// Multipliers.
function drawMultipliers() {
  const s = section('multipliers'), m = data.multipliers;
  s.append(el('h3', {}, 'Cumulative multipliers'));
  const step = key => [{x: 0, y: 0}, ...m.timeline.map(x => ({x: minuteOf(x.time), y: x[key]}))];
  chart(
      s, 'multiplier-chart', {
        type: 'line',
        data: {
          datasets: [
            {
              label: 'DXCC',
              data: step('dxcc'),
              stepped: true,
              borderColor: '#f28e2b',
              pointRadius: 0
            },
            {
              label: 'Call areas',
              data: step('areas'),
              stepped: true,
              borderColor: '#59a14f',
              pointRadius: 0
            }
          ]
        },
        options: {scales: {x: timeAxis, y: {beginAtZero: true}}}
      },
      true);
  s.append(el('h3', {}, 'Worked per band'));
  const t = table(
      ['Band', 'DXCC', 'DXCC entities', 'Areas', 'Call areas'],
      m.perBand.map(
          x => x.listed ?
              [x.band, x.dxcc.length, x.dxcc.join(' '), x.areas.length, x.areas.join(' ')] :
              [x.band, '', 'not a contest band: in the totals only', '', '']));
  t.id = 'worked-table';
  for (const row of t.querySelectorAll('tbody tr')) {
    row.children[2].className = 'text';
    row.children[4].className = 'text';
  }
  s.append(t);
  s.append(el('h3', {}, 'Missing call areas'));
  s.append(
      p('Per group and band the areas 0 to 9: green worked, white missing, yellow missing but ' +
            'given by a station of this log on another band (named below the grid).',
        'note'));
  const groups = el('div', {class: 'groups', id: 'area-grids'});
  const could = el('ul', {id: 'could-have'});
  const missingOn = new Map();  // "SM0" -> { bands, calls }
  for (const g of m.missingAreas) {
    const grid = el('table', {class: 'grid'});
    grid.append(
        el('tr', {}, el('th', {}, g.group),
           ...[...Array(10).keys()].map(a => el('th', {}, String(a)))));
    for (const b of g.bands) {
      grid.append(el('tr', {}, el('td', {class: 'text'}, b.band), ...b.areas.map(a => {
        const cls = a.worked ? 'worked' : (a.elsewhereCount ? 'could' : 'missing');
        const cell = el('td', {class: cls}, a.worked ? String(a.area) : '');
        if (a.elsewhereCount) {
          const more = a.elsewhereCount > a.elsewhere.length ?
              ' and ' + (a.elsewhereCount - a.elsewhere.length) + ' more' :
              '';
          cell.title = a.elsewhere.join(' ') + more;
          const key = g.group + a.area;
          if (!missingOn.has(key))
            missingOn.set(key, {bands: [], calls: a.elsewhere.join(', ') + more});
          missingOn.get(key).bands.push(b.band);
        }
        return cell;
      })));
    }
    groups.append(el('div', {}, grid));
  }
  s.append(groups);
  for (const [key, m] of missingOn)
    could.append(el('li', {}, key + ', missing on ' + m.bands.join(', ') + ': ' + m.calls));
  if (could.children.length)
    s.append(el('h3', {}, 'Stations of the log that could have given a missing area'), could);
}

// Continents.
function drawContinents() {
  const s = section('continents'), c = data.continents;
  const t = table(
      ['Continent', ...data.bands, 'Total'],
      c.map(x => [x.continent || '(none)', ...x.perBand, sum(x.perBand)]));
  t.id = 'continent-table';
  s.append(t);
  chart(
      s, 'continent-chart', {
        type: 'bar',
        data: {
          labels: c.map(x => x.continent || '(none)'),
          datasets: data.bands.map((band, i) => ({
                                     label: band,
                                     data: c.map(x => x.perBand[i]),
                                     backgroundColor: colourOf(band, i)
                                   }))
        },
        options: {scales: {x: {stacked: true}, y: {stacked: true}}}
      },
      true);
}

// Refused, dupes, unknown calls.
function drawProblems() {
  const s = section('problems');
  // Long lists are cut on the page (a made-up log can hold tens of thousands of dupes); the
  // page's data and the JSON file hold them all.
  const shown = 500;
  const entries = list => {
    const t = table(
        ['Record', 'Call', 'Band', 'Time'],
        list.slice(0, shown).map(e => [e.record, e.call, e.band, e.time]));
    return list.length > shown ? el('div', {}, t,
                                    p('The first ' + shown + ' of ' + list.length +
                                          ' shown; skolp report --json lists them all.',
                                      'note')) :
                                 t;
  };
  s.append(el('h3', {}, 'Refused by the module (err.txt): ' + data.refused.length));
  if (data.refused.length) s.append(el('pre', {id: 'refused'}, data.refused.join('\n')));
  s.append(el('h3', {}, 'Dupes (the call already worked on the band): ' + data.dupes.length));
  if (data.dupes.length) s.append(Object.assign(entries(data.dupes), {id: 'dupes'}));
  s.append(el('h3', {}, 'Logged twice with identical data, stored once: ' + data.identical.length));
  if (data.identical.length) s.append(entries(data.identical));
  s.append(el('h3', {}, 'Calls the country file does not know: ' + data.unknownCalls.length));
  if (data.unknownCalls.length)
    s.append(Object.assign(entries(data.unknownCalls), {id: 'unknown-calls'}));
}

drawResult();
drawRateSheet();
drawRateGraph();
drawOperating();
drawBandChanges();
drawMultipliers();
drawContinents();
drawProblems();
document.body.dataset.renderedMs = String(Math.round(performance.now()));
})();
