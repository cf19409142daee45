/*
 * Reads, checks and saves the editable details of one execution process and builds the payment
 * texts shown with them. LerDetalhesProcesso and the locked read in SalvarDetalhesProcesso both
 * turn a row into TDetalhesProcesso through DeValores, so the copy the editing started from can be
 * compared with the stored row. A save keeps a fixed order: checks, row lock, comparison,
 * duplicate number, update, change memory, sub-execution, audit, confirm. The memory and the audit
 * take their old values from the locked row.
 */
#include "DetalhesProcesso.h"

#include "AjudaExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DepositosJudiciais.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "ServicosDicionario.h"

#include <QDateTime>

#include <optional>

namespace detalhes_processo {

const QString Tabela = QStringLiteral("KOLT_EXECUCAO");
const QString TabelaMemoria = QStringLiteral("KOLT_EXECUCAO_M");
const QString ChaveAuditoria = QStringLiteral("KOLT_GERE_CADIV");

// The columns the page edits, in the order Valores gives them.
const QStringList Colunas = {
    QStringLiteral("PR_EXECUCAO"),     QStringLiteral("PR_EXECUCAO_ANO"),     QStringLiteral("PT_FORUM"),
    QStringLiteral("PT_FORUM_ANO"),    QStringLiteral("PROCESSO_CNJ"),        QStringLiteral("PR_EXECUCAO_FEDERAL"),
    QStringLiteral("PR_EXEC_FEDERAL_ANO"), QStringLiteral("ID_VARA"),         QStringLiteral("ID_PROCURADOR"),
    QStringLiteral("GARE_PAGO"),       QStringLiteral("HONORARIO_PAGO"),      QStringLiteral("DT_LEILAO"),
    QStringLiteral("ARREMATADO"),      QStringLiteral("ST_JURIDICO"),         QStringLiteral("DT_DESPACHO"),
    QStringLiteral("ST_EMBARGOS"),     QStringLiteral("PR_SUBEXECUCAO"),      QStringLiteral("STATUS"),
};

// Null and blank text both become an empty string, so Igual sees no difference between them.
QString Texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QVariant Nulo(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
}

// Text that is not a whole number becomes null: "2019" gives 2019, "12a" and an empty text give
// null.
QVariant Inteiro(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// 0 and null both mean nothing chosen here, and both come out as null, which is what
// ConferirDetalhes tests for.
QVariant Id(const QVariant &v)
{
    return v.isNull() || v.toInt() == 0 ? QVariant() : QVariant(v.toInt());
}

// The time of day is dropped, so two values of the same day count as equal in Igual.
QString Data(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The positions below are those of Colunas. A new column goes at the end of that list, or the
// numbers after it have to move too; v must hold a value for each position read.
TDetalhesProcesso DeValores(int id, const QVariantList &v)
{
    TDetalhesProcesso d;
    d.Id = id;
    d.Processo = Texto(v.at(0));
    d.ProcessoAno = Texto(v.at(1));
    d.Protocolo = Texto(v.at(2));
    d.ProtocoloAno = Texto(v.at(3));
    d.Cnj = Texto(v.at(4));
    d.Federal = CaixaFederal(v.at(5), v.at(6));
    d.Vara = Id(v.at(7));
    d.Procurador = Id(v.at(8));
    // An empty flag reads as "N", so a null column and a stored "N" compare as equal and no change
    // is audited between them.
    d.GarePago = Texto(v.at(9)).isEmpty() ? QStringLiteral("N") : Texto(v.at(9));
    d.HonorarioPago = Texto(v.at(10)).isEmpty() ? QStringLiteral("N") : Texto(v.at(10));
    d.Leilao = v.at(11);
    d.Arrematado = v.at(12).toInt() == 1;
    d.SituacaoJuridica = v.at(13);
    d.Despacho = v.at(14);
    d.Embargos = v.at(15).toInt() == 1;
    d.SubExecucao = v.at(16);
    // Read for the page only: Igual does not compare it and Gravar does not write it.
    d.Status = v.at(17).toInt();
    return d;
}

// Whether the stored row still holds what editing started from, for the
// fields the page writes.
bool Igual(const TDetalhesProcesso &a, const TDetalhesProcesso &b)
{
    // The federal text is trimmed on both sides because CaixaFederal pads it with blanks. The
    // sub-execution is compared although Gravar leaves it alone, since the save decides on it. The
    // status is not compared, so a change of status alone does not refuse the save.
    return a.Processo == b.Processo && a.ProcessoAno == b.ProcessoAno && a.Protocolo == b.Protocolo
           && a.ProtocoloAno == b.ProtocoloAno && a.Cnj == b.Cnj && a.Federal.trimmed() == b.Federal.trimmed()
           && Texto(a.Vara) == Texto(b.Vara) && Texto(a.Procurador) == Texto(b.Procurador)
           && a.GarePago == b.GarePago && a.HonorarioPago == b.HonorarioPago && Data(a.Leilao) == Data(b.Leilao)
           && a.Arrematado == b.Arrematado && Texto(a.SituacaoJuridica) == Texto(b.SituacaoJuridica)
           && Data(a.Despacho) == Data(b.Despacho) && a.Embargos == b.Embargos
           && Texto(a.SubExecucao) == Texto(b.SubExecucao);
}

QString NumeroVara(const QVariant &vara)
{
    if (vara.isNull())
        return QString();
    // Gives the court's number instead of its key, so the change memory shows what a clerk can
    // recognise.
    return Texto(ValorUnicoSQL(AliasPadrao, QStringLiteral("select NR_VARA from KOLT_VARAS where ID_VARA = :V"),
                               {{QStringLiteral("V"), vara}}));
}

QString NomeProcurador(const QVariant &procurador)
{
    if (procurador.isNull())
        return QString();
    return Texto(ValorUnicoSQL(AliasPadrao,
                               QStringLiteral("select NOME from KOLT_PROCURADORES where ID_PROCURADOR = :P"),
                               {{QStringLiteral("P"), procurador}}));
}

bool ProcuradorNaVara(const QVariant &procurador, const QVariant &vara)
{
    // Both keys must be set: a comparison with null matches no row and would read as "not in the
    // court". ConferirDetalhes tests both before calling.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(*) from KOLT_PROCURADORES_VARAS where ID_PROCURADOR = :P "
                                        "and ID_VARA = :V and ST_PROCURADOR_VARA = 1"),
                         {{QStringLiteral("P"), procurador}, {QStringLiteral("V"), vara}})
               .toInt()
           > 0;
}

// Whether another process holds the number and year in the court.
bool NumeroDeOutro(const TDetalhesProcesso &d)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where PR_EXECUCAO = :P "
                                     "and PR_EXECUCAO_ANO = :A and ID_VARA = :V"));
    consulta.Vincular(QStringLiteral("P"), d.Processo.trimmed());
    consulta.Vincular(QStringLiteral("A"), Inteiro(d.ProcessoAno));
    consulta.Vincular(QStringLiteral("V"), d.Vara);
    consulta.Executar();
    bool outro = false;
    while (consulta.Proximo()) {
        // Finding the process itself ends the search with false, even when others hold the number
        // too, so a duplicate accepted once is not asked about again. If 10 and 12 hold it, saving
        // 12 passes and saving 15 is a duplicate. This works only before Gravar, after which the
        // process would find its own new number.
        if (consulta.Valor(0).toInt() == d.Id)
            return false;
        outro = true;
    }
    return outro;
}

void Gravar(const TDetalhesProcesso &d)
{
    const QString federal = d.Federal;
    // Reverses CaixaFederal: the first 20 characters are the number, the next 6 the year. A text
    // without the padding, such as "123/2019", fits in the first 20 and goes whole into the
    // number.
    const QString numeroFederal = federal.left(20).trimmed();
    const QString anoFederal = federal.mid(20, 6).trimmed();
    const bool federalVazio = federal.trimmed().isEmpty();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "update KOLT_EXECUCAO set PR_EXECUCAO = :PR, PR_EXECUCAO_ANO = :PRA, PT_FORUM = :PT, PT_FORUM_ANO = :PTA,\n"
        "  PROCESSO_CNJ = :CNJ, DT_LEILAO = :LEILAO, ARREMATADO = :ARREM, ID_VARA = :VARA, ID_PROCURADOR = :PROC,\n"
        "  PR_EXECUCAO_FEDERAL = :FED, PR_EXEC_FEDERAL_ANO = :FEDA, ST_JURIDICO = :SJ, DT_DESPACHO = :DESP,\n"
        "  ST_EMBARGOS = :EMB, GARE_PAGO = :GARE, HONORARIO_PAGO = :HONO\n"
        "where ID_EXECUCAO = :ID"));
    consulta.Vincular(QStringLiteral("PR"), Nulo(d.Processo));
    consulta.Vincular(QStringLiteral("PRA"), Inteiro(d.ProcessoAno));
    // The protocol is written as an integer, so "0012" is stored as 12, while the process number
    // above is kept as text with its zeros.
    consulta.Vincular(QStringLiteral("PT"), Inteiro(d.Protocolo));
    consulta.Vincular(QStringLiteral("PTA"), Inteiro(d.ProtocoloAno));
    consulta.Vincular(QStringLiteral("CNJ"), Nulo(d.Cnj));
    consulta.Vincular(QStringLiteral("LEILAO"), d.Leilao);
    consulta.Vincular(QStringLiteral("ARREM"), d.Arrematado ? 1 : 0);
    consulta.Vincular(QStringLiteral("VARA"), d.Vara);
    consulta.Vincular(QStringLiteral("PROC"), d.Procurador);
    // An empty box writes null to both columns, which CaixaFederal reads back as an empty text.
    consulta.Vincular(QStringLiteral("FED"), federalVazio ? QVariant() : QVariant(numeroFederal));
    consulta.Vincular(QStringLiteral("FEDA"), federalVazio ? QVariant() : QVariant(anoFederal));
    // A process without a legal situation is stored with 1, so the column is not left null by a
    // save.
    consulta.Vincular(QStringLiteral("SJ"), d.SituacaoJuridica.isNull() ? QVariant(1) : d.SituacaoJuridica);
    consulta.Vincular(QStringLiteral("DESP"), d.Despacho);
    consulta.Vincular(QStringLiteral("EMB"), d.Embargos ? 1 : 0);
    consulta.Vincular(QStringLiteral("GARE"), d.GarePago);
    consulta.Vincular(QStringLiteral("HONO"), d.HonorarioPago);
    consulta.Vincular(QStringLiteral("ID"), d.Id);
    consulta.ExecutarUmaLinha();
}

void Memoria(const TDetalhesProcesso &n, const TDetalhesProcesso &o)
{
    // Taken once, so the lines of one save carry the same server time.
    const QDateTime agora = ServerNow();
    auto linha = [&](const QString &campo, const QString &acao, const QString &antes, const QString &depois) {
        // linha takes the old value before the new one, but AdicionarMemoria is given the new one
        // first; the swap here is needed. Nothing is compared at this point: a field goes over
        // even when both values are equal.
        TF_Mem::AdicionarMemoria(TabelaMemoria, n.Id, acao, depois, antes, campo, agora);
    };
    linha(QStringLiteral("PR_Execucao"), QStringLiteral("Alterado Processo de Execução"), o.Processo, n.Processo);
    linha(QStringLiteral("PR_Execucao_Ano"), QStringLiteral("Alterado Ano do Processo de Execução"), o.ProcessoAno,
          n.ProcessoAno);
    linha(QStringLiteral("PT_Forum"), QStringLiteral("Alterado Protocolo"), o.Protocolo, n.Protocolo);
    linha(QStringLiteral("PT_Forum_Ano"), QStringLiteral("Alterado Ano do Protocolo"), o.ProtocoloAno, n.ProtocoloAno);
    linha(QStringLiteral("NR_VARA"), QStringLiteral("Alterado a Vara"), NumeroVara(o.Vara), NumeroVara(n.Vara));
    linha(QStringLiteral("ID_Procurador"), QStringLiteral("Alterado o Procurador"), NomeProcurador(o.Procurador),
          NomeProcurador(n.Procurador));
    linha(QStringLiteral("GARE_PAGO"), QStringLiteral("Alterado o Gare Pago"), o.GarePago, n.GarePago);
    linha(QStringLiteral("HONORARIO_PAGO"), QStringLiteral("Alterado o Honorário Pago"), o.HonorarioPago,
          n.HonorarioPago);
    // The auction date is the one field with a condition: a save that leaves it empty adds no line
    // for it.
    if (!n.Leilao.isNull())
        linha(QStringLiteral("Dt_Leilao"), QStringLiteral("Alterado a Data de Leilão"), Data(o.Leilao), Data(n.Leilao));
    // Cut at the same 20 and 6 characters as in Gravar, so the memory shows the two values the
    // columns receive.
    linha(QStringLiteral("PR_EXECUCAO_FEDERAL"), QStringLiteral("Alterado Número de Execução Federal"),
          o.Federal.left(20).trimmed(), n.Federal.left(20).trimmed());
    linha(QStringLiteral("PR_EXEC_FEDERAL_ANO"), QStringLiteral("Alterado Ano de Execução Federal"),
          o.Federal.mid(20, 6).trimmed(), n.Federal.mid(20, 6).trimmed());
    linha(QStringLiteral("ST_JURIDICO"), QStringLiteral("Alterado Situação Jurídica"), Texto(o.SituacaoJuridica),
          Texto(n.SituacaoJuridica));
    linha(QStringLiteral("DT_DESPACHO"), QStringLiteral("Alterado Data do Despacho Citatório"), Data(o.Despacho),
          Data(n.Despacho));
    linha(QStringLiteral("ST_EMBARGOS"), QStringLiteral("Alterado Embargos / Exceção"),
          o.Embargos ? QStringLiteral("1") : QStringLiteral("0"), n.Embargos ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TextoPagamento(const QString &nome, const QString &pago, double fracao)
{
    // The flag wins over the fraction: "S" with a fraction of 0 still gives "avulso Pago". Only
    // "N" or a blank flag lets the fraction decide.
    if (pago.trimmed() != QStringLiteral("N") && !pago.trimmed().isEmpty())
        return nome + QStringLiteral(" avulso Pago");
    if (fracao == 0)
        return nome + QStringLiteral(" sem Pagamento");
    // The comparison is exact: 0 is unpaid, 1 is paid, and other values such as 0.5 or 0.999 are
    // partial.
    if (fracao != 1)
        return nome + QStringLiteral(" parcialmente Pago");
    return nome + QStringLiteral(" Pago");
}

} // namespace detalhes_processo

using namespace detalhes_processo;

TDetalhesProcesso LerDetalhesProcesso(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    // The select is built from Colunas, so value i of the row is column i of the list, as
    // DeValores expects.
    consulta.Preparar(QStringLiteral("select %1 from KOLT_EXECUCAO where ID_EXECUCAO = :ID").arg(Colunas.join(u',')));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    if (!consulta.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Processo não encontrado."));
    QVariantList valores;
    for (int i = 0; i < Colunas.size(); ++i)
        valores.append(consulta.Valor(i));
    return DeValores(idExecucao, valores);
}

QString CaixaFederal(const QVariant &numero, const QVariant &ano)
{
    const QString n = Texto(numero);
    const QString a = Texto(ano);
    if (n.isEmpty() && a.isEmpty())
        return QString();
    // The number is padded or cut to 20 characters so that the year starts at a fixed place: "123"
    // and "2019" give "123", 17 blanks and "2019". A year without a number follows 20 blanks and
    // is still found when the text is split.
    return n.leftJustified(20, u' ', true) + a.left(6);
}

// Collects the messages instead of stopping at the first, so the clerk sees them together; an
// empty list means the details may be saved. Apart from the link between attorney and court, only
// the presence of values is checked, not their form.
QStringList ConferirDetalhes(const TDetalhesProcesso &d)
{
    QStringList mensagens;
    if (d.Vara.isNull())
        mensagens.append(QStringLiteral("Obrigatório preenchimento da Vara!"));
    if (d.Procurador.isNull())
        mensagens.append(QStringLiteral("Obrigatório preenchimento do Procurador!"));
    if (!d.Vara.isNull() && !d.Procurador.isNull() && !ProcuradorNaVara(d.Procurador, d.Vara))
        mensagens.append(QStringLiteral("Procurador não está adicionado ou ativo na vara selecionada!"));
    // Without a court the first message already stops the save, so the number and protocol are
    // asked for only once a court is chosen.
    if (!d.Vara.isNull()) {
        if (d.Processo.trimmed().isEmpty())
            mensagens.append(QStringLiteral("Processo de execução não definido"));
        if (d.ProcessoAno.trimmed().isEmpty())
            mensagens.append(QStringLiteral("Ano do processo não definido"));
        if (d.Protocolo.trimmed().isEmpty())
            mensagens.append(QStringLiteral("Protocolo não definido"));
        if (d.ProtocoloAno.trimmed().isEmpty())
            mensagens.append(QStringLiteral("Ano do Protocolo não definido"));
    }
    return mensagens;
}

int ProximaSubExecucao(const QString &processo, const QString &ano, const QVariant &vara, const QString &conexao)
{
    const int maior = RetornaSubExecucaoTravada(processo.trimmed(), ano.trimmed(), Texto(vara), conexao);
    // A negative highest value counts as 0, so numbering starts at 1: -1 and 0 give 1, and 3 gives
    // 4.
    return qMax(maior, 0) + 1;
}

void SalvarDetalhesProcesso(const TDetalhesProcesso &novo, const TDetalhesProcesso &original, bool podeDuplicar,
                            const std::function<bool()> &aceitarDuplicado)
{
    // Run before the transaction, so refused input locks nothing.
    const QStringList mensagens = ConferirDetalhes(novo);
    if (!mensagens.isEmpty())
        throw ERecusa(QStringLiteral("Salvar Processo"), mensagens.join(QLatin1Char('\n')));
    // Called before the transaction opens, so preparing the memory table is not part of the unit
    // that may be undone.
    TF_Mem::GarantirTabelaMemoria(TabelaMemoria, 0);

    TTransacao transacao(AliasPadrao);
    // Locks the row and reads it in one step. The comparison below then holds until the unit ends,
    // because another clerk's change has to wait.
    const std::optional<QVariantList> guardados =
        TravarLinha(AliasPadrao, Tabela, Colunas, {{QStringLiteral("ID_EXECUCAO"), novo.Id}});
    if (!guardados)
        throw ERegistroDesatualizado(QStringLiteral("O registro foi excluído por outro usuário."));
    const TDetalhesProcesso guardado = DeValores(novo.Id, *guardados);
    if (!Igual(guardado, original))
        throw ERegistroDesatualizado(QStringLiteral(
            "O registro foi alterado por outro usuário. Feche-o e abra-o novamente para ver os dados atuais."));

    // Has to stay between the comparison and Gravar: the clerk is asked only about a record that
    // is still current, and the search needs the row with its old number. The question is put with
    // the transaction open and the row locked.
    if (NumeroDeOutro(novo)) {
        if (!podeDuplicar)
            throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Processo já existe para o ano e vara selecionada"));
        // An empty function counts as a no, and testing it first avoids calling it. The exception
        // carries no text, since the clerk made the choice.
        if (!aceitarDuplicado || !aceitarDuplicado())
            throw EAbortado(QString());
    }

    Gravar(novo);
    Memoria(novo, guardado);
    // This line is written for each save, changed number or not. Number and year are filled in by
    // one call, so a percent sign in the number is not taken for a place marker.
    QStringList auditoria = {QStringLiteral("Alterou o Processo, da Execução:%1 para %2/%3.")
                                 .arg(novo.Id)
                                 .arg(novo.Processo.trimmed(), novo.ProcessoAno.trimmed())};
    // Only a negative stored value is replaced by a real sub-execution; null, 0 and above stay as
    // they are. The new number, year and court are used, which Gravar has just written: a stored
    // -1 with 2 as the highest becomes 3.
    if (!guardado.SubExecucao.isNull() && guardado.SubExecucao.toInt() < 0) {
        const int sub = ProximaSubExecucao(novo.Processo, novo.ProcessoAno, novo.Vara);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set PR_SUBEXECUCAO = :S where ID_EXECUCAO = :ID"),
                    {{QStringLiteral("S"), sub}, {QStringLiteral("ID"), novo.Id}});
    }
    // Compared with the locked row, so the audit tells what this save changed in the database.
    if (novo.GarePago != guardado.GarePago)
        auditoria.append(
            QStringLiteral("Alterou Status do GARE Pago, da Execução:%1 para %2.").arg(novo.Id).arg(novo.GarePago));
    if (novo.HonorarioPago != guardado.HonorarioPago)
        auditoria.append(QStringLiteral("Alterou Status do Honorário Pago, da Execução:%1 para %2.")
                             .arg(novo.Id)
                             .arg(novo.HonorarioPago));
    // Written before Confirmar, so a failure while auditing also keeps the change from being
    // confirmed.
    for (const QString &linha : auditoria)
        AuditarAcessoNoPrograma(ChaveAuditoria, linha);
    transacao.Confirmar();
}

QString TextoPagamentoGare(const QString &garePago, double fracao)
{
    return TextoPagamento(QStringLiteral("GARE"), garePago, fracao);
}

QString TextoPagamentoHonorario(const QString &honorarioPago, double fracao)
{
    return TextoPagamento(QStringLiteral("Honorário"), honorarioPago, fracao);
}

TPagamentosProcesso PagamentosProcesso(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    // The fractions are looked up by one debt, the least key of the process. A process that no
    // longer has debts takes the least key from its history instead.
    consulta.Preparar(QStringLiteral(
        "select E.GARE_PAGO, E.HONORARIO_PAGO,\n"
        // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
        "  coalesce((select min(L.D000 + 0) from KOLT_LDIVIDA L where L.ID_EXECUCAO = E.ID_EXECUCAO),\n"
        "           (select min(H.ID_DIVIDA) from KOLT_EXECUCAO_HISTORICO H where H.ID_EXECUCAO = E.ID_EXECUCAO))\n"
        "from KOLT_EXECUCAO E where E.ID_EXECUCAO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    // A process that is not found gives a default result instead of a refusal, unlike
    // LerDetalhesProcesso.
    if (!consulta.Proximo())
        return {};
    TRetornoHonoGare fracoes;
    // With no debt now or in the history, the deposits are not asked and the texts follow the
    // flags and the default fractions.
    if (!consulta.Valor(2).isNull())
        fracoes = TDepositoJudicial().RetornarStatusHonoGare(consulta.Valor(2).toInt());
    return {TextoPagamentoGare(Texto(consulta.Valor(0)), fracoes.Gare),
            TextoPagamentoHonorario(Texto(consulta.Valor(1)), fracoes.Hono)};
}
