#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One e-mail message as the sending builds it, before it becomes MIME:
// the envelope and header addresses, the subject, the HTML body with the
// pictures it refers to ("cid:" + Id) and the attachments.
struct TImagemEmail
{
    QString Id;          // "id0.bmp": the HTML says "cid:id0.bmp"
    QByteArray Bitmap;   // the picture as a Windows bitmap
};

struct TAnexoEmail
{
    QString NomeArquivo;
    QByteArray Dados;
};

struct TMensagemEmail
{
    QString Remetente;          // the address
    QString NomeRemetente;      // shown beside it
    QStringList Para;
    QStringList Copia;
    QStringList CopiaOculta;    // envelope only, named in no header
    QStringList ResponderPara;
    QString Assunto;
    QString Html;
    QList<TImagemEmail> Imagens;
    QList<TAnexoEmail> Anexos;
};

// The addresses of a stored list ("a@x.com; b@y.com"): split at ";" and
// "," (not inside a quoted name or "<...>"), blanks around them dropped,
// empty ones left out; "Nome <a@x.com>" gives its address.
QStringList EnderecosEmail(const QString &lista);

// An address that may stand in a header and in the envelope: ValidarEmail
// holds, and it is a plain address (local part of the characters an
// address allows, one "@", a domain of labels of letters, digits and "-"),
// with no blank, control character or bracket that could end a header or
// an SMTP command.
bool EnderecoEmailValido(const QString &endereco);

// A header text: control characters become blanks; a text beyond ASCII (or
// with a word too long for a line) is written as RFC 2047 encoded words
// (UTF-8, Base64); either way folded so that no line of the header grows
// past 78 characters.
QString TextoCabecalhoEmail(const QString &texto);

// A parameter of a MIME header ("filename" of Content-Disposition): a short
// ASCII value as nome="valor"; any other as RFC 2231 UTF-8 (nome*=UTF-8''...,
// in numbered pieces nome*0*=, nome*1*= ... joined by ";\r\n " when long),
// so that no line passes 78 characters.
QString ParametroCabecalhoEmail(const QString &nome, const QString &valor);

// The MIME type of an attachment, from its file name's extension;
// "application/octet-stream" when unknown.
QString TipoMimeAnexo(const QString &nomeArquivo);
