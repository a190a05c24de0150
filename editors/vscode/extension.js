// Starts `candil --lsp` for the game folder open in VS Code: diagnostics, highlighting,
// jumps, hovers and completion all come from the program itself.
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function activate() {
  const command = vscode.workspace.getConfiguration('candil').get('path') || 'candil';
  client = new LanguageClient(
    'candil',
    'Candil',
    { command, args: ['--lsp'], transport: TransportKind.stdio },
    { documentSelector: [{ language: 'candil-base' }, { language: 'candil-script' }] });
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
