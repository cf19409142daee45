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
// ",", blanks around them dropped, empty ones left out.
QStringList EnderecosEmail(const QString &lista);

// An address that may stand in a header and in the envelope: ValidarEmail
// holds, and it is a plain address (local part of the characters an
// address allows, one "@", a domain of labels of letters, digits and "-"),
// with no blank, control character or bracket that could end a header or
// an SMTP command.
bool EnderecoEmailValido(const QString &endereco);

// A header text: control characters become blanks; a text beyond ASCII is
// written as RFC 2047 encoded words (UTF-8, Base64), folded so that no
// line of the header grows past 78 characters.
QString TextoCabecalhoEmail(const QString &texto);

// The MIME type of an attachment, from its file name's extension;
// "application/octet-stream" when unknown.
QString TipoMimeAnexo(const QString &nomeArquivo);
