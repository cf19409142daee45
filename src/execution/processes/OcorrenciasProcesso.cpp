/*
 * Validates, stores, changes and removes the occurrence rows of KOLT_EXECUCAO_TRAMITACAO, and
 * words their values for display. Insert and update first pass the clerk's entry through Regras,
 * which reads the motive and returns a corrected copy; that copy, not the entry, is what gets
 * bound to the SQL. Update and delete then ask ExigirNadaPago, inside their own transaction,
 * whether the row may still be touched. A refusal is an ERecusa thrown before Confirmar is
 * reached. TextoValorOcorrencia is the reading side of the same value kinds and has to stay in
 * step with Regras.
 */
#include "OcorrenciasProcesso.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"

#include <QLocale>

namespace ocorrenciasProcesso {

const QString tituloEditar = QStringLiteral("Editar Tramitação");

// Reads the columns by position, so the indexes 0 to 5 must follow the order of colunasMotivo; the
// two change together.
TMotivoOcorrencia LerMotivo(TConsulta &consulta)
{
    TMotivoOcorrencia motivo;
    motivo.Id = consulta.Valor(0).toInt();
    motivo.Descricao = consulta.Valor(1).toString().trimmed();
    motivo.Complemento = consulta.Valor(2).toString().trimmed() == QStringLiteral("S");
    motivo.Observacao = consulta.Valor(3).toString().trimmed() == QStringLiteral("S");
    const QString tipo = consulta.Valor(4).toString().trimmed();
    // at(0) needs a non-empty string, hence the test. A motive with no kind gets a null QChar,
    // which matches no case in Regras, so the typed value is stored as it is.
    motivo.TipoValor = tipo.isEmpty() ? QChar() : tipo.at(0);
    motivo.Valor = consulta.Valor(5).toDouble();
    return motivo;
}

// Holds the column list and the from clause, so callers only put "select" before it and their own
// where after it.
const char *const colunasMotivo = "ID_MOTIVO_TRAMITACAO, DESCRICAO, POSSUI_COMPLEMENTO, POSSUI_OBSERVACAO, "
                                  "POSSUI_VALOR, VALOR from KOLT_MOTIVO_TRAMITACOES";

// Looks the motive up by key without testing ATIVO, so an occurrence recorded under a motive that
// was deactivated later can still be edited.
TMotivoOcorrencia Motivo(int id)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 where ID_MOTIVO_TRAMITACAO = :ID").arg(QLatin1String(colunasMotivo)));
    consulta.Vincular(QStringLiteral("ID"), id);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Motivo da ocorrência não encontrado."));
    return LerMotivo(consulta);
}

// The value stored on the row, and the texts the motive allows.
TOcorrenciaProcesso Regras(const TOcorrenciaProcesso &ocorrencia)
{
    // Tested before the motive is known, so a negative value is refused even for the kinds whose
    // typed value would be replaced below.
    if (ocorrencia.Valor < 0)
        throw ERecusa(QStringLiteral("Atenção..."), QStringLiteral("Valor não pode ser negativo"));
    if (!ocorrencia.Data.isValid())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Data de lançamento inválida."));
    const TMotivoOcorrencia motivo = Motivo(ocorrencia.Motivo);
    TOcorrenciaProcesso regrada = ocorrencia;
    // With a motive worth 50 and 80 typed, 'F' stores 50, while 'S' and 'A' store 0. For the other
    // kinds the typed number stays: 3 typed under 'Q' is kept as the quantity 3, not multiplied
    // here.
    if (motivo.TipoValor == QLatin1Char('S') || motivo.TipoValor == QLatin1Char('A'))
        regrada.Valor = 0;
    else if (motivo.TipoValor == QLatin1Char('F'))
        regrada.Valor = motivo.Valor;
    // Texts the motive does not allow are dropped without a message. Moving an occurrence to such
    // a motive therefore also wipes the text it had, since the update writes every text column.
    if (!motivo.Complemento)
        regrada.Complemento.clear();
    if (!motivo.Observacao)
        regrada.Observacao.clear();
    return regrada;
}

// Refuses a change to an occurrence of which anything is paid.
void ExigirNadaPago(int idTramitacao, const QString &mensagem)
{
    // The coalesce turns an unset FRACAO_PAGA into 0, so a null result can only mean that no row
    // has this key. Without it an unpaid row with a null fraction would be reported as not found.
    const QVariant fracao = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select coalesce(FRACAO_PAGA, 0) from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = :T"),
        {{QStringLiteral("T"), idTramitacao}});
    if (fracao.isNull())
        throw ERecusa(tituloEditar, QStringLiteral("Tramitação não encontrada."));
    if (fracao.toDouble() > 0)
        throw ERecusa(tituloEditar, mensagem);
}

} // namespace ocorrenciasProcesso

QList<TMotivoOcorrencia> MotivosOcorrenciaAtivos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select %1 where ATIVO = 'S' order by DESCRICAO")
                          .arg(QLatin1String(ocorrenciasProcesso::colunasMotivo)));
    consulta.Executar();
    QList<TMotivoOcorrencia> motivos;
    while (consulta.Proximo())
        motivos.append(ocorrenciasProcesso::LerMotivo(consulta));
    if (motivos.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Não há motivos de ocorrências cadastrados."));
    return motivos;
}

int IncluirOcorrencia(int idExecucao, const TOcorrenciaProcesso &ocorrencia, int usuario)
{
    // The rules run before the transaction opens, so a refused entry neither draws a key nor holds
    // a unit open.
    const TOcorrenciaProcesso regrada = ocorrenciasProcesso::Regras(ocorrencia);
    TTransacao transacao(AliasPadrao);
    const int chave = ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
                                                QStringLiteral("ID_TRAMITACAO"), QString());
    // FRACAO_PAGA starts at the literal 0, which is what leaves the new row open to change and
    // removal. The date is bound as midnight of its day.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, ID_MOTIVO_TRAMITACAO, "
                               "ID_USUARIO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS, FRACAO_PAGA) "
                               "values (:ID, :EXECUCAO, :MOTIVO, :USUARIO, :DATA, :VALOR, :COMPLEMENTO, :OBS, 0)"),
                {{QStringLiteral("ID"), chave},
                 {QStringLiteral("EXECUCAO"), idExecucao},
                 {QStringLiteral("MOTIVO"), regrada.Motivo},
                 {QStringLiteral("USUARIO"), usuario},
                 {QStringLiteral("DATA"), QDateTime(regrada.Data, QTime(0, 0))},
                 {QStringLiteral("VALOR"), regrada.Valor},
                 {QStringLiteral("COMPLEMENTO"), TextoOuNulo(regrada.Complemento)},
                 {QStringLiteral("OBS"), TextoOuNulo(regrada.Observacao)}});
    transacao.Confirmar();
    return chave;
}

void AlterarOcorrencia(int idTramitacao, const TOcorrenciaProcesso &ocorrencia)
{
    const TOcorrenciaProcesso regrada = ocorrenciasProcesso::Regras(ocorrencia);
    TTransacao transacao(AliasPadrao);
    // Asked inside the transaction that also updates, and after Regras, so an entry that breaks a
    // rule is refused for that first, even on a paid occurrence.
    ocorrenciasProcesso::ExigirNadaPago(idTramitacao, QStringLiteral("Não é possível editar tramitações com valor pago!"));
    TConsulta consulta(AliasPadrao);
    // The process, the user who entered the occurrence and FRACAO_PAGA are left out of the update,
    // so an edit does not move the row to another process or change its author.
    consulta.Preparar(QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set ID_MOTIVO_TRAMITACAO = :MOTIVO, "
                                     "DT_LANCAMENTO = :DATA, VALOR = :VALOR, COMPLEMENTO = :COMPLEMENTO, OBS = :OBS "
                                     "where ID_TRAMITACAO = :ID"));
    consulta.Vincular(QStringLiteral("MOTIVO"), regrada.Motivo);
    consulta.Vincular(QStringLiteral("DATA"), QDateTime(regrada.Data, QTime(0, 0)));
    consulta.Vincular(QStringLiteral("VALOR"), regrada.Valor);
    consulta.Vincular(QStringLiteral("COMPLEMENTO"), TextoOuNulo(regrada.Complemento));
    consulta.Vincular(QStringLiteral("OBS"), TextoOuNulo(regrada.Observacao));
    consulta.Vincular(QStringLiteral("ID"), idTramitacao);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

void ExcluirOcorrencia(int idTramitacao)
{
    TTransacao transacao(AliasPadrao);
    // An unknown key is refused here as well, so the delete below is reached only for a row that
    // was found with nothing paid.
    ocorrenciasProcesso::ExigirNadaPago(idTramitacao, QStringLiteral("Não é possível excluir tramitações com valor pago!"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("delete from KOLT_EXECUCAO_TRAMITACAO where ID_TRAMITACAO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idTramitacao);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

QString TextoValorOcorrencia(QChar tipo, double valorOcorrencia, double valorMotivo)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const auto moeda = [&](double valor) { return ValorEmTexto(valor); };
    if (tipo == QLatin1Char('S'))
        return {};
    // Format 'g' with 15 digits writes a quantity without padding zeros: 3 reads "3" and 2.5 reads
    // "2,5" in the Brazilian locale, where a money format would force two decimals.
    if (tipo == QLatin1Char('Q'))
        return QStringLiteral("%1 x %2").arg(brasil.toString(valorOcorrencia, 'g', 15), moeda(valorMotivo));
    // The row holds 0 for this kind, so the amount has to come from the motive, and the text
    // follows later changes of the motive's value.
    if (tipo == QLatin1Char('A'))
        return moeda(valorMotivo);
    // Covers 'F' too: its amount was copied onto the row when saved, so a later change of the
    // motive does not alter what is shown for old occurrences.
    return moeda(valorOcorrencia);
}
