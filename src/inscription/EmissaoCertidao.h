#pragma once

#include <QByteArray>
#include <QString>

class IDialogos;

// Control codes of certificates and the record of every certificate
// emitted, on AliasPadrao.

// A typed control code without its points and blanks.
QString CodigoSemSeparadores(const QString &codigo);

// Checks a code presented for an inscription and gives the database's
// verdict text. Refusals (ERecusa, "Atenção!!!") come before the database
// is asked: no inscription, no code, more than 15 characters.
QString ValidarCodigoControle(const QString &inscricao, const QString &codigo);

// What generating a code needs: the inscription typed, its key, the kind
// of the last search (its type code CN, CP, CPN), the module of the kind
// and the emission type (1, 2 or 4).
struct TGeracaoCodigo
{
    QString Inscricao;
    int Chave = 0;
    QString Sigla;
    QString Modulo;
    int TipoEmissao = 4;
};

// Generates and records a code: with a valid code on record it asks the
// clerk first, and No records nothing (an empty answer). Refuses (ERecusa)
// an empty inscription and a code the database did not give; a record that
// fails throws EKoltErro "Erro ao gravar Código de Controle!".
QString GerarCodigoControle(const TGeracaoCodigo &geracao, IDialogos &dialogos);

// The key of an inscription for control codes: the person id, or the
// highest key of the property or (active unless inativas) business
// register rows of that inscription; 0 when none.
int ChaveInscricaoCertidao(int sistema, const QString &inscricao, bool inativas);

// A certificate recorded for printing.
struct TCertidaoEmitida
{
    int Id = -1;
    QString Codigo;
    bool Reaproveitada = false;   // the one emitted earlier today, returned unchanged
};

// Records a certificate of the type code for the origin (the procedure
// ADE_CRYPT): when its document type forbids re-emission (and its validity
// is not -1) the newest certificate of the same origin, emission type,
// module and document type emitted today with a code is returned instead.
TCertidaoEmitida RegistrarCertidao(int referencia, const QString &sigla, int tipoEmissao, const QString &modulo,
                                   int usuario);
// The type code a layout names through its "TipoRel=" line: the
// description of that document type before its first "-", trimmed; the
// kind's own code when the layout names none.
QString SiglaCertidaoDoLayout(const QString &parametros, const QString &siglaDoTipo);
// Whether the emitted certificate holds its PDF.
bool CertidaoTemDocumento(int id);
// Keeps the printed PDF on the emitted certificate.
void GravarDocumentoCertidao(int id, const QByteArray &pdf);
