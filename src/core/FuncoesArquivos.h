#pragma once

#include "Excecoes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TTransacao;

// Small file-system helpers: folders, file lists, temporary names, sizes for
// display, the desktop's file types, and Base64. Folder arguments may end
// with "/" or "\" (the form the stored settings use); folders handed back end
// with "/". The folder and file helpers answer false or an empty text instead
// of raising.

// A Base64 text that does not decode.
class EBase64Invalido : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// A file from outside that is refused before or while it is read: not a
// plain file, larger than the limit of its kind, or changed while read.
class EArquivoRecusado : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// A file that could not be written whole; it is left as it was.
class EArquivoNaoGravado : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// ---- Folders and files

// Adds to wRetorno one line "name;extension;folder" for each file of
// wDirectory whose text after the first "." equals wExtensao (ignoring case),
// or for every file when wExtensao is "*". A name without "." has an empty
// extension. Subfolders are entered when IncluirSubSir is set (their lines
// carry the subfolder) and skipped otherwise; links to folders are never
// followed. The folder field is wDirectory with a trailing "/".
void PesquisaDir(const QString &wDirectory, const QString &wExtensao, bool IncluirSubSir,
                 QStringList &wRetorno);

// Creates that one folder (its parent must exist); false when it could not,
// also when it already exists.
bool CriarDiretorio(const QString &NomeDoDiretorio);

// Makes XPath the process's current folder; false when it is not a folder
// that can be entered. The current folder stays changed.
bool VerificarCaminho(const QString &XPath);

// Deletes the files (not folders) of ADir that match the mask AExtensao
// ("*.*" is every file); true when ADir exists, false otherwise. With
// ARemoverDir it then removes ADir itself, which works only when it is empty.
bool RemoverArquivosDir(const QString &ADir, const QString &AExtensao, bool ARemoverDir);

// The user's temporary folder, with a trailing "/".
QString GetTempFolder();
// The user's desktop folder; empty when the desktop names none.
QString GetDesktopFolder();

// The value of an environment variable; an unset variable comes back as
// "%" + DosVar + "%".
QString GetDosVar(const QString &DosVar);

// A temporary file name without folder: "~" + up to seven random digits + ".TMP".
QString ArqTemp();

// Writes "accesscheck.tmp" ("No delete rights" and CR LF) into the folder
// Caminho, replacing it; true when that worked. The file stays there.
bool Dir_VerificaAcesso(const QString &Caminho);

// A file size for display: "1.5 GB" / "2 MB" above a gigabyte / megabyte (up
// to two decimals), whole kilobytes "2 KB" above 1024 bytes, else "1024 bytes".
// The decimal separator is the default locale's.
QString TamanhoArquivo(qint64 AFileSize);

// ---- Names from outside that become files

// A name (a login name, say) reduced to a safe base name for a file inside
// the folder meant for it: each "/", "\", control character and character
// that Windows refuses in names (: * ? " < > |) becomes "_", and a name that
// is empty or only dots ("", ".", "..") becomes "_" for each of its
// characters (at least one). A name without those characters comes back as
// it is, so files made from ordinary names keep their names.
QString NomeArquivoSeguro(const QString &nome);

// ---- Files written whole

// Writes the file whole or not at all: the content goes to a temporary file
// beside it, which takes the file's place only once written whole
// (QSaveFile). A failure at any point (the folder, the disk, a limit)
// leaves the file as it was, or absent, never cut short, and throws
// EArquivoNaoGravado: "Não foi possível gravar o arquivo "caminho": the
// system's reason."
// Only a plain file is replaced: a path that exists and is anything else
// (a device, a pipe, a folder; a link is judged by what it leads to) is
// refused with "... não é um arquivo comum.", and left as it was.
void GravarArquivoInteiro(const QString &caminho, const QByteArray &conteudo);

// A file written whole that belongs to a unit of work, for a file the unit
// spends a number on (a remittance and its sequence). The content is
// written now, whole, to a temporary file beside caminho, so a path that
// cannot be written throws EArquivoNaoGravado while the unit can still be
// undone; the temporary file takes caminho's place only once the outermost
// unit commits, and is removed when the unit is undone or its commit
// fails. caminho is refused as GravarArquivoInteiro refuses it, when
// written and again when it takes its place; a link keeps leading to the
// file.
void GravarArquivoComUnidade(TTransacao &unidade, const QString &caminho, const QByteArray &conteudo);

// ---- Files from outside read whole

// The whole content of a file from outside (one the clerk picked, or one
// whose name came from a stored record), for a kind whose files hold at most
// limite bytes. Only a plain file is read (a link is judged by the file it
// leads to): a pipe, a device, a folder or a socket is refused without
// waiting for it, and a file larger than limite is refused before any byte
// is read. tipo names the kind in the message, after "para" ("documentos
// digitalizados"). Throws EArquivoRecusado, naming the file, when the file
// cannot be opened, is not a plain file, is too large, or grows while read.
QByteArray LerArquivoExterno(const QString &caminho, qint64 limite, const QString &tipo);

// The lines of a text read from a file, cut at CR LF, LF or CR; empty
// lines at the end (line breaks after the last line) are no lines, so a
// text of line breaks alone has none.
QStringList LinhasTexto(const QString &texto);

// ---- Key files

// Why a file that holds a key may not be used: the text for the clerk, naming
// the file and the cause; empty when it may. A key file must be a plain file
// (a link is judged by the file it leads to) owned by the user the program
// runs as, with no rights for the group or for others, or else someone else
// could have read or planted the key.
QString ProblemaArquivoChave(const QString &caminho);

// ---- File types of the desktop

// The desktop's name for the file type of AExtension (with its dot, ".pdf"),
// at most 80 characters, in the default locale's language when the desktop
// has it; empty for an unknown extension.
QString getFileDescription(const QString &AExtension);

// The name of the desktop's default application for AExtension, read from
// the desktop's application lists (mimeapps.list and the installed
// applications); empty when none is set.
QString getFileOpenWith(const QString &AExtension);

// ---- Base64 (standard alphabet, "=" padding)

QByteArray EncodeBase64(const QByteArray &AEncodeStr);
// Line breaks and blanks in the text are ignored. Throws EBase64Invalido when
// the text holds any other character outside the alphabet or is cut short.
QByteArray DecodeBase64(const QByteArray &ADecodeStr);
