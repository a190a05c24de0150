// Starts `candil --lsp` for the game folder open in VS Code: diagnostics, highlighting,
// jumps, hovers and completion all come from the program itself.
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

// The server's fix for LF line ends: VS Code keeps a document's line ends apart from its
// text, so the server's edit alone would leave them as they were.
async function useCrLf(uri) {
  const document = await vscode.workspace.openTextDocument(vscode.Uri.parse(uri));
  const editor = await vscode.window.showTextDocument(document);
  await editor.edit((edit) => edit.setEndOfLine(vscode.EndOfLine.CRLF));
}

function activate(context) {
  context.subscriptions.push(vscode.commands.registerCommand('candil.useCrLf', useCrLf));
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
