// candil --lsp driven through every method the server offers, by the JSON-RPC library
// VS Code's own client is built on; and the extension as packed for VS Code.
// Environment: CANDIL (the program), GAME (the bundled adventure), VERSION (the project's),
// VSIX (the packed extension, when built).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const rpc = require('vscode-jsonrpc/node');

const manifest = require('../package.json');

function copyGame() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'candil-lsp-'));
  fs.cpSync(process.env.GAME, path.join(folder, 'juego'), { recursive: true });
  return { scratch: folder, root: path.join(folder, 'juego') };
}

// The editor's text of a stored file: code page 437 read as the bytes' characters, with
// the line ends an editor keeps after opening it as DOS text.
function editorText(file) {
  const text = execFileSync('iconv', ['-f', 'cp437', '-t', 'utf-8', file], { encoding: 'utf8' });
  return text.replace(/\r\n/g, '\n');
}

function positionOf(text, what) {
  const at = text.indexOf(what);
  assert.notStrictEqual(at, -1, what);
  const before = text.slice(0, at);
  const line = before.split('\n').length - 1;
  return { line, character: at - (before.lastIndexOf('\n') + 1) };
}

test('every method of the server', async (t) => {
  const { scratch, root } = copyGame();
  const server = spawn(process.env.CANDIL, ['--lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
  // A failed check leaves neither the server nor its folder behind.
  t.after(() => {
    server.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  });
  const connection = rpc.createMessageConnection(
    new rpc.StreamMessageReader(server.stdout), new rpc.StreamMessageWriter(server.stdin));
  const published = new Map();
  let waiting = [];
  connection.onNotification('textDocument/publishDiagnostics', (params) => {
    published.set(params.uri, params.diagnostics);
    waiting.forEach((resolve) => resolve());
    waiting = [];
  });
  connection.onNotification('window/showMessage', () => {});
  connection.listen();
  const diagnosticsFor = async (uri) => {
    published.delete(uri);
    while (!published.has(uri)) await new Promise((resolve) => waiting.push(resolve));
    return published.get(uri);
  };

  const uri = (name) => pathToFileURL(path.join(root, name)).href;
  const init = await connection.sendRequest('initialize', {
    processId: process.pid,
    clientInfo: { name: 'Visual Studio Code' },
    rootUri: pathToFileURL(root).href,
    capabilities: { general: { positionEncodings: ['utf-16'] } },
  });
  assert.strictEqual(init.serverInfo.name, 'candil');
  assert.ok(init.capabilities.semanticTokensProvider.legend.tokenTypes.includes('label'));
  connection.sendNotification('initialized', {});

  const script = editorText(path.join(root, 'aventura.i'));
  const document = { uri: uri('aventura.i') };
  const opened = diagnosticsFor(document.uri);
  connection.sendNotification('textDocument/didOpen', {
    textDocument: { ...document, languageId: 'candil-script', version: 1, text: script },
  });
  assert.deepStrictEqual(await opened, []);

  const jump = positionOf(script, 'SALTA, nadie');
  const label = positionOf(script, '.nadie.');
  const onLabel = { line: jump.line, character: jump.character + 9 };
  const at = (position) => ({ textDocument: document, position });

  const definition = await connection.sendRequest('textDocument/definition', at(onLabel));
  assert.strictEqual(definition[0].range.start.line, label.line);
  const references = await connection.sendRequest('textDocument/references',
    { ...at(onLabel), context: { includeDeclaration: true } });
  assert.ok(references.length > 3);
  const prepared = await connection.sendRequest('textDocument/prepareRename', at(onLabel));
  assert.strictEqual(prepared.placeholder, 'nadie');
  const rename = await connection.sendRequest('textDocument/rename',
    { ...at(onLabel), newName: 'nadiemas' });
  assert.strictEqual(rename.changes[document.uri].length, references.length);
  const hover = await connection.sendRequest('textDocument/hover', at(jump));
  assert.match(hover.contents.value, /^```\nSALTA \S+\n```[^]*salta siempre/);
  const completion = await connection.sendRequest('textDocument/completion', at(jump));
  assert.ok(completion.items.some((item) => item.label === 'nadie'));
  const tokens = await connection.sendRequest('textDocument/semanticTokens/full',
    { textDocument: document });
  assert.ok(tokens.data.length > 0 && tokens.data.length % 5 === 0);
  const symbols = await connection.sendRequest('textDocument/documentSymbol',
    { textDocument: document });
  assert.ok(symbols.some((symbol) => symbol.name === '.nadie.'));
  const everywhere = await connection.sendRequest('workspace/symbol', { query: 'VOCAB' });
  assert.ok(everywhere.some((symbol) => symbol.name === 'VOCABULARIO'));

  // A near miss of a keyword, and its fix.
  const slip = script.replace('SALTA, nadie', 'SALTa, nadie');
  const changed = diagnosticsFor(document.uri);
  connection.sendNotification('textDocument/didChange', {
    textDocument: { ...document, version: 2 }, contentChanges: [{ text: slip }],
  });
  const diagnostics = await changed;
  assert.strictEqual(diagnostics.length, 1);
  const actions = await connection.sendRequest('textDocument/codeAction', {
    textDocument: document, range: diagnostics[0].range, context: { diagnostics },
  });
  assert.strictEqual(actions[0].edit.changes[document.uri][0].newText, 'SALTA');

  // LF line ends in the stored file: VS Code gets the extension's command with the edit.
  fs.writeFileSync(path.join(root, 'faro.i'),
    fs.readFileSync(path.join(root, 'faro.i'), 'latin1').replace(/\r\n/g, '\n'), 'latin1');
  const faro = { uri: uri('faro.i') };
  const stored = diagnosticsFor(faro.uri);
  connection.sendNotification('textDocument/didSave', { textDocument: document });
  const lineEnds = (await stored).find((d) => /CR LF/.test(d.message));
  assert.ok(lineEnds);
  const crlf = await connection.sendRequest('textDocument/codeAction', {
    textDocument: faro, range: lineEnds.range, context: { diagnostics: [lineEnds] },
  });
  assert.ok(crlf.some((action) => action.command && action.command.command === 'candil.useCrLf'));
  assert.ok(manifest.contributes.commands.some((c) => c.command === 'candil.useCrLf'));

  // A document outside the folder is refused with an error, never served.
  await assert.rejects(connection.sendRequest('textDocument/hover', {
    textDocument: { uri: pathToFileURL(path.join(scratch, 'fuera.i')).href },
    position: { line: 0, character: 0 },
  }));
  connection.sendNotification('textDocument/didClose', { textDocument: document });

  await connection.sendRequest('shutdown');
  const exited = new Promise((resolve) => server.on('exit', resolve));
  connection.sendNotification('exit');
  assert.strictEqual(await exited, 0);
  connection.dispose();
});

test('the extension manifest', () => {
  assert.strictEqual(manifest.version, process.env.VERSION);
  assert.strictEqual(manifest.main, './extension.js');
  assert.ok(fs.existsSync(path.join(__dirname, '..', manifest.main)));
  const languages = Object.fromEntries(manifest.contributes.languages.map((l) => [l.id, l]));
  assert.deepStrictEqual(languages['candil-base'].filenames.map((f) => f.toLowerCase()),
    ['base.i', 'base.i']);
  assert.ok(languages['candil-script'].filenames.includes('aventura.i'));
  assert.ok(languages['candil-script'].extensions.includes('.i'));
  for (const id of ['candil-base', 'candil-script']) {
    assert.strictEqual(manifest.contributes.configurationDefaults[`[${id}]`]['files.encoding'],
      'cp437');
    assert.ok(manifest.activationEvents.includes(`onLanguage:${id}`));
  }
  assert.ok(manifest.dependencies['vscode-languageclient']);
});

test('the packed extension', { skip: !process.env.VSIX && 'no .vsix built' }, () => {
  const listing = execFileSync('unzip', ['-l', process.env.VSIX], { encoding: 'utf8' });
  for (const file of ['extension/package.json', 'extension/extension.js',
    'extension/node_modules/vscode-languageclient/package.json',
    'extension/node_modules/vscode-jsonrpc/package.json', 'extension/LICENSE.txt']) {
    assert.match(listing, new RegExp(file.replace(/\./g, '\\.')), file);
  }
  assert.doesNotMatch(listing, /extension\/test\//);
  const packed = JSON.parse(execFileSync('unzip', ['-p', process.env.VSIX, 'extension/package.json'],
    { encoding: 'utf8' }));
  assert.strictEqual(packed.version, manifest.version);
});
