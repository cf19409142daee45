#pragma once

#include "Excecoes.h"
#include "FactoryMyQueryBase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TConjuntoDados;

// The rules of the finder of a carnê (and of one of its instalments) of
// another tax module: the clerk names the module and the record (a
// property by its inscription and year, a contribution scheme, a business,
// a person by document), then picks one of the carnês found, then, for the
// instalment finder, one of its instalments. The screens of the finder
// (CtrlWinLocalizarCarne.h) show what this class holds and hand the clerk's
// choices to it.

// The field of the first screen a refusal points at.
enum class TCampoLocalizar { Competencia, Inscricao, Documento };

// A refusal of the first screen, titled "Atenção!!!", with the field to
// focus.
class ELocalizarCarne : public ERecusa
{
public:
    ELocalizarCarne(const QString &mensagem, TCampoLocalizar campo)
        : ERecusa(QStringLiteral("Atenção!!!"), mensagem)
        , FCampo(campo)
    {
    }
    TCampoLocalizar Campo() const { return FCampo; }

private:
    TCampoLocalizar FCampo;
};

// How a person of the public-prices module is looked for.
enum class TDocumentoPessoa { CPF, RG, CNPJ };

// What the first screen asks: the module, and per module the year or the
// scheme number and the inscription, or the person's document.
struct TPesquisaCarne
{
    QString Modulo;                 // "IPTU", "BLQ", "PONF", "ZOC"
    QString Competencia;            // the year (IPTU, PONF) or the scheme number (BLQ)
    QString Inscricao;              // the property or business inscription
    TDocumentoPessoa Documento = TDocumentoPessoa::CPF;
    QString Numero;                 // the person's document number (ZOC)
};

// The carnê the last screen shows above its instalments.
struct TCabecalhoCarne
{
    int Referencial = 0;
    QString TipoCarne;     // the kind's name
    QString Situacao;      // the status text
    int Aviso = 0;
    QDateTime Criacao;
    QString Responsavel;
    QString Devedor;
};

class TLocalizarCarne : public TFactoryMyQueryBase
{
public:
    TLocalizarCarne();

    // The modules the first screen offers, in order.
    static QStringList Modulos();

    // The state the screens share; the caller presets FModulo, FFiltroCarne
    // and FFiltroParcela (program-made conditions on the carnês and
    // instalments, alias "a") and reads the rest afterwards.
    QString FModulo;
    QString FFiltro;                                  // condition on REFERENCIAL_DADOS
    QString FFiltroCarne = QStringLiteral("0=0");
    int FAcaoMov = 0;                                 // screen to show next; -1 ends
    int FRefCarne = 0;
    QString FInscricao;
    QString FFiltroParcela = QStringLiteral("0=0");
    int FRefParcela = 0;
    int FParcela = 0;
    QDate FVencimento;
    double FValor = 0;
    double FValorPago = 0;

    // The internal reference of the record, or -1; each remembers the
    // typed inscription (the person lookup none).
    int IPTU_GetReferencial(const QString &inscricao);
    int BLQ_GetReferencial(const QString &inscricao);
    int PONF_GetReferencial(const QString &inscricao);
    int ZOC_GetReferencial(TDocumentoPessoa documento, const QString &numero);
    // The condition on the carnês of the record's yearly rows (empty when
    // it has none): "(REFERENCIAL_DADOS = n)" joined by " or ".
    QString IPTU_GetFiltroCarne(int imovel, const QString &ano);
    QString BLQ_GetFiltroCarne(int imovel, const QString &plano);
    QString PONF_GetFiltroCarne(int empresa, const QString &ano);
    QString ZOC_GetFiltroCarne(int pessoa);

    // The first screen's "Proximo": checks what was typed, finds the
    // record and its carnês' condition, sets FModulo and FFiltro and moves
    // on (FAcaoMov 1). Refusals throw ELocalizarCarne.
    void ConfirmarPesquisa(const TPesquisaCarne &pesquisa);

    // The carnês of the module meeting FFiltroCarne and FFiltro, into the
    // data set: REFERENCIAL "Referencial", TIPO_CARNE "Tipo Carnê", STATUS
    // "Situação" (shown as its text), AVISO "N° Aviso", TOTAL "Valor do
    // Carnê", DEVEDOR "Devedor", RESPONSAVEL "Responsável", DATA_CRIACAO
    // "Data Criação" (today for the public-prices module).
    void AbrirCarnes(TConjuntoDados &dados);
    // The public-prices module keeps no creation date nor responsible.
    bool OcultaCriacaoResponsavel() const;

    // The chosen carnê's heading, and its instalments meeting
    // FFiltroParcela: PARCELA, REFERENCIAL, VENCIMENTO, VALOR, DATA_PAGTO,
    // VLR_PAGO, STATUS (shown as its text).
    TCabecalhoCarne LerCarne();
    void AbrirParcelas(TConjuntoDados &dados);
    // Keeps the instalment on the current row of the data set and ends.
    void EscolherParcela(const TConjuntoDados &parcelas);

private:
    QString FiltroDados(const QString &sql, const TValoresSQL &valores);
    QString TabelaCarnes() const;
};
