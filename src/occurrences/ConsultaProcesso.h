#pragma once

#include "Excecoes.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class TConjuntoDados;

// The rules of the protocol process lookup (TfrmConsultaProcesso and its
// details): which processes the protocol module registered for an
// inscription of a module, and one process with its dispatches and its
// tramitations. Read only; every value is bound.

// A process text the details search refuses; the message is the clerk's.
class EProcessoInvalido : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// The module a protocol process belongs to (SISTEMA of PRO_CADASTRO): 1 for
// the property-tax module "IPTU", 2 for the services-tax module "PONF", 0
// for any other.
int IdModuloProtocolo(const QString &modulo);

// Gives the list the processes of an inscription (columns PROCESSO and
// ANO): those registered for the module, or for no module. An empty module
// is the session's. The data set is left closed.
void DefinirProcessosDaInscricao(TConjuntoDados &lista, const QString &inscricao, const QString &modulo);

// A process as the clerk types it, "number/year".
struct TNumeroProcesso
{
    QString Numero;   // ten digits with leading zeros, as the protocol keeps it
    QString Ano;
    QString Texto() const { return Numero + u'/' + Ano; }
};

// Reads "number/year". Throws EProcessoInvalido with "Não há processo
// informado para pesquisa!" for an empty text, "Informe o ano do
// processo!" without "/", "Processo inválido!" when the number is not a
// whole number above 0, "Ano do Processo inválido!" when the year is not a
// whole number above 1000.
TNumeroProcesso LerNumeroProcesso(const QString &texto);

// One process of the protocol, with the descriptions of its group, subject
// and unit.
struct TProcessoProtocolo
{
    int ProcessoGeral = 0;
    QString NomeInteressado;
    QString GrupoInteressado;
    QString Assunto;
    QString LocalizacaoAtual;   // the unit's short name + " - " + its name, cut to 80
    QDateTime DataRecebimento;
    int Sistema = 0;
    QString Inscricao;
};

// The process of that number and year; none when the protocol lacks it.
std::optional<TProcessoProtocolo> PesquisarProcessoProtocolo(const TNumeroProcesso &numero);

// Gives the lists their statements for one process (the key of the
// process). Dispatches: REFERENCIAL, DATA, USUARIO (the writer's full
// name), MOTIVO (the situation), HISTORICO. Tramitations: REF_TRAM_PROC,
// DATA_ENVIO, USUARIO_ENVIO, MOTIVO (the tramitation code), LOCAL (the
// unit), DATA_RECEBIMENTO, USUARIO_RECEBIMENTO. Both are left closed.
void DefinirDespachosDoProcesso(TConjuntoDados &lista, int processoGeral);
void DefinirTramitacoesDoProcesso(TConjuntoDados &lista, int processoGeral);

// A date and time of the protocol as the details show it
// ("05/03/2024 14:30:00"); empty for none.
QString TextoDataProtocolo(const QDateTime &momento);

// What the details show of a tramitation's sender: name + " - " + the send
// date; and of its receiver: name + " - " + the receipt date, or "Não
// Recebido" before anyone received it.
QString TextoEnviadoPor(const QString &nome, const QDateTime &envio);
QString TextoRecebidoPor(const QString &nome, const QDateTime &recebimento);
