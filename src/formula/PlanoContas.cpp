/*
 * Holds the rules for a module's chart of accounts and the SQL that stores it. A screen asks the
 * refusal checks first and then calls the store or delete routine, which runs its statement and
 * writes the audit text inside one transaction. Numbers up to 1000 belong to the system and are
 * seeded from a fixed table; users' accounts come after them. The insert and the update share one
 * binding routine, so their placeholders have to stay the same set.
 */
#include "PlanoContas.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesDB.h"

#include <algorithm>
#include <array>

namespace {

// One row of the seed table that CriarContasDoModulo turns into inserts.
struct TContaSistema
{
    int Conta;
    // Plain ASCII, and also the source of the variable name: HONO gives the variable C_HONO.
    const char *Nome;
    // Holds accented letters, so it is decoded as UTF-8 when it is bound.
    const char *Descricao;
};

// A new system account needs a number above the last one here and below 1000. Modules that already
// hold a higher system number skip lower ones, so an account added in the middle would not reach
// them.
const std::array<TContaSistema, 24> plc_ContasSistema{{
    {1, "IPTUPRIN", "Valor Principal Tributo - IPTU"},
    {2, "IPTUCORR", "Correcao Tributo - IPTU"},
    {3, "IPTUMUL", "Multa Tributo - IPTU"},
    {4, "IPTUJUR", "Juros Tributo - IPTU"},
    {5, "ISSPRIN", "Valor Principal Tributo - ISS"},
    {6, "ISSCORR", "Correcao Tributo - ISS"},
    {7, "ISSMUL", "Multa Tributo - ISS"},
    {8, "ISSJUR", "Juros Tributo - ISS"},
    {9, "RUSKPRIN", "Valor Principal Tributo - Contribuicao"},
    {10, "RUSKCORR", "Correcao Tributo - Contribuicao"},
    {11, "RUSKMUL", "Multa Tributo - Contribuicao"},
    {12, "RUSKJUR", "Juros Tributo - Contribuicao"},
    {13, "OUTRPRIN", "Valor Principal Tributo - Outros"},
    {14, "OUTRCORR", "Correcao Tributo - Outros"},
    {15, "OUTRMUL", "Multa Tributo - Outros"},
    {16, "OUTRJUR", "Juros Tributo - Outros"},
    {17, "TAXAPRIN", "Valor Principal Taxas"},
    {18, "TAXACORR", "Correcao Taxas"},
    {19, "TAXAMUL", "Multa Taxas"},
    {20, "TAXAJUR", "Juros Taxas"},
    {21, "HONO", "Honorários Advocatícios"},
    {22, "TRAM", "Tramitações do Processo"},
    {23, "GARE", "GARE"},
    {24, "GRU", "GRU"},
}};

// The bound of 1000 keeps the users' accounts out of the maximum; one of them would otherwise make
// the module look fully seeded.
const QString plc_SQLMaiorSistema =
    QStringLiteral("Select Max(Conta) MaxConta from Zeq_Plano_Contas where conta<1000 and modulo=:Modulo");
// Type 1 and active 'S' are fixed in the text; columns not named here are left to the table.
const QString plc_SQLInsereSistema = QStringLiteral(
    "Insert Into Zeq_Plano_Contas (Modulo,Conta,Nome,Descricao,Variavel,Tipo,Ativa,Competencia) "
    "Values (:Modulo, :Conta, :Nome, :Desc, :Var, 1, 'S','')");
// Uses the same sixteen placeholders as plc_SQLAltera, since plc_VincularConta binds both
// statements. A column added to one has to be added to the other and to that routine.
const QString plc_SQLInsere = QStringLiteral(
    "insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, PASSA_PROXIMO_MES, "
    "ORDEM_IMPRESSAO, TIPO_VALOR, RECEBE_LANCAMENTO, RESUMO, COMPETENCIA, CLASSIFICACAO, DECIMAIS, USAR_EXECUCAO) "
    "values (:MODULO, :CONTA, :NOME, :DESCRICAO, :VARIAVEL, :TIPO, :ATIVA, :PASSA, :ORDEM, :TIPO_VALOR, :RECEBE, "
    ":RESUMO, :COMPETENCIA, :CLASSIFICACAO, :DECIMAIS, :USAR_EXECUCAO)");
// Module, competence and account number stand in the where clause and are not set, so an edit
// cannot move an account to another number or competence.
const QString plc_SQLAltera = QStringLiteral(
    "update ZEQ_PLANO_CONTAS set NOME = :NOME, DESCRICAO = :DESCRICAO, VARIAVEL = :VARIAVEL, TIPO = :TIPO, "
    "ATIVA = :ATIVA, PASSA_PROXIMO_MES = :PASSA, ORDEM_IMPRESSAO = :ORDEM, TIPO_VALOR = :TIPO_VALOR, "
    "RECEBE_LANCAMENTO = :RECEBE, RESUMO = :RESUMO, CLASSIFICACAO = :CLASSIFICACAO, DECIMAIS = :DECIMAIS, "
    "USAR_EXECUCAO = :USAR_EXECUCAO where MODULO = :MODULO and COMPETENCIA = :COMPETENCIA and CONTA = :CONTA");
// Takes the same three-part key as the update, so the account of the same number in another
// competence stays.
const QString plc_SQLExclui = QStringLiteral(
    "delete from ZEQ_PLANO_CONTAS where MODULO = :MODULO and COMPETENCIA = :COMPETENCIA and CONTA = :CONTA");

const QString plc_Atencao = QStringLiteral("Atenção!!!");

// The competence of accounts that keep none is the empty text, never null
// (the column refuses nulls).
QString plc_Competencia(const QString &competencia)
{
    return competencia.isNull() ? QStringLiteral("") : competencia;
}

// Binds by placeholder name, so the order of the columns in the two statements does not matter.
// The module comes separately because TContaPlano does not carry it.
void plc_VincularConta(TConsulta &consulta, const QString &modulo, const TContaPlano &conta)
{
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("CONTA"), conta.Conta);
    consulta.Vincular(QStringLiteral("NOME"), conta.Nome);
    consulta.Vincular(QStringLiteral("DESCRICAO"), conta.Descricao);
    consulta.Vincular(QStringLiteral("VARIAVEL"), conta.Variavel);
    consulta.Vincular(QStringLiteral("TIPO"), conta.Tipo);
    consulta.Vincular(QStringLiteral("ATIVA"), conta.Ativa);
    consulta.Vincular(QStringLiteral("PASSA"), conta.PassaProximoMes);
    consulta.Vincular(QStringLiteral("ORDEM"), conta.OrdemImpressao);
    consulta.Vincular(QStringLiteral("TIPO_VALOR"), conta.TipoValor);
    consulta.Vincular(QStringLiteral("RECEBE"), conta.RecebeLancamento);
    consulta.Vincular(QStringLiteral("RESUMO"), conta.Resumo);
    consulta.Vincular(QStringLiteral("COMPETENCIA"), plc_Competencia(conta.Competencia));
    consulta.Vincular(QStringLiteral("CLASSIFICACAO"), conta.Classificacao);
    consulta.Vincular(QStringLiteral("DECIMAIS"), conta.Decimais);
    consulta.Vincular(QStringLiteral("USAR_EXECUCAO"), conta.UsarExecucao);
}

} // namespace

namespace PlanoContas {

// Compares each row of the seed table with the module's largest system number and inserts those
// above it, in one transaction. If the largest is 20, accounts 21 to 24 are inserted and 4 is
// returned; a second call then inserts none and returns 0.
int CriarContasDoModulo(const QString &modulo)
{
    TTransacao transacao(AliasPadrao);
    TConsulta maior(AliasPadrao);
    maior.Preparar(plc_SQLMaiorSistema);
    maior.Vincular(QStringLiteral("Modulo"), modulo);
    // With no system account the maximum is null, which toInt turns into 0, so the whole table is
    // inserted.
    const int ultima = maior.ValorUnico().toInt();
    int criadas = 0;
    for (const TContaSistema &conta : plc_ContasSistema) {
        if (conta.Conta <= ultima)
            continue;
        const QString nome = QString::fromLatin1(conta.Nome);
        TConsulta insere(AliasPadrao);
        insere.Preparar(plc_SQLInsereSistema);
        insere.Vincular(QStringLiteral("Modulo"), modulo);
        insere.Vincular(QStringLiteral("Conta"), conta.Conta);
        insere.Vincular(QStringLiteral("Nome"), nome);
        insere.Vincular(QStringLiteral("Desc"), QString::fromUtf8(conta.Descricao));
        insere.Vincular(QStringLiteral("Var"), QStringLiteral("C_") + nome);
        insere.Executar();
        ++criadas;
    }
    // Reached after the last insert, so an insert that throws leaves the set unconfirmed.
    transacao.Confirmar();
    return criadas;
}

// Asks for the next number among the module's accounts above 1000. It reserves nothing: the number
// is taken once Gravar stores the account.
int ProximaConta(const QString &modulo)
{
    // The module code is the program's own, never the clerk's.
    const int proxima = ProximoNumeroMacro(AliasPadrao, QStringLiteral("ZEQ_PLANO_CONTAS"), QStringLiteral("CONTA"),
                                           QStringLiteral("(MODULO = %1) and ( CONTA > 1000 )").arg(TextoLiteralSQL(modulo)));
    // A result of 1 means that the filter found no user account, and numbering then starts at 1000
    // + 1 = 1001.
    return proxima == 1 ? UltimaContaSistema + 1 : proxima;
}

// Type 1 with 4 decimals gives 2; type 2 with 4 gives 4, and with -1 gives 0.
int DecimaisDoTipo(const QVariant &tipo, int decimais)
{
    // The null test comes first because a null type converts to 0 and would pass for Impostos.
    if (!ValorNulo(tipo) && tipo.toInt() <= 1)
        return 2;
    return std::max(0, decimais);
}

// A null type or a number outside 0 to 2 gives a null text. Null is tested apart since it would
// otherwise convert to 0 and show as Impostos.
QString NomeTipo(const QVariant &tipo)
{
    if (ValorNulo(tipo))
        return QString();
    switch (tipo.toInt()) {
    case 0: return QStringLiteral("Impostos");
    case 1: return QStringLiteral("Taxas");
    case 2: return QStringLiteral("Auxiliares");
    default: return QString();
    }
}

// Decides by the number alone, without reading the database: 1000 is refused, 1001 is accepted.
TRecusaConta RecusaEdicao(int conta)
{
    if (conta <= UltimaContaSistema)
        return {QStringLiteral("Esta Conta não pode ser editada."), plc_Atencao, true};
    return {};
}

// Tests the number first, so a system account is refused without a query. A user account is
// refused when the module's own movement table has at least one row for it, in whatever
// competence.
TRecusaConta RecusaExclusao(const QString &modulo, int conta)
{
    if (conta <= UltimaContaSistema)
        return {QStringLiteral("Esta Conta não Pode ser Excluída."), plc_Atencao, true};
    TConsulta movimento(AliasPadrao);
    // A table name cannot be a bound parameter, so it goes into the text through NomeSQL; the
    // account number is bound.
    movimento.Preparar(QStringLiteral("select count(*) from %1 where CONTA = :CONTA")
                           .arg(NomeSQL(modulo + QStringLiteral("_Movimentos"))));
    movimento.Vincular(QStringLiteral("CONTA"), conta);
    if (movimento.ValorUnico().toInt() > 0)
        return {QStringLiteral("Consta Lançamento para este elemento!!!"), plc_Atencao, true};
    return {};
}

// Returns the first rule that fails, so the clerk sees one message at a time and the order of the
// tests decides which. An accepted account gives an empty refusal.
TRecusaConta RecusaGravacao(const TContaPlano &conta)
{
    const QString titulo = QStringLiteral("Atenção!!");
    // Spaces around the name are dropped before the test, so " C_ABC " passes while "C_A BC" is
    // refused.
    const QString variavel = conta.Variavel.trimmed();
    if (variavel.contains(u' '))
        return {QStringLiteral("Nome da Variável inválido!"), titulo, false};
    // The prefix alone means that the clerk typed nothing after it.
    if (variavel == QStringLiteral("C_"))
        return {QStringLiteral("Campo Nome da Variável é de preenchimento obrigatório!"), titulo, false};
    if (conta.Descricao.trimmed().isEmpty())
        return {QStringLiteral("Campo Descrição do Elemento é de preenchimento obrigatório!"), titulo, false};
    if (conta.Nome.trimmed().isEmpty())
        return {QStringLiteral("Campo Nome do Elemento é de preenchimento obrigatório!"), titulo, false};
    if (ValorNulo(conta.Tipo))
        return {QStringLiteral("Tipo da Conta não pode ser nulo."), QStringLiteral("Aviso"), false};
    if (conta.Conta <= UltimaContaSistema)
        return {QStringLiteral("Esta Conta não Pode ser menor que 1000."), plc_Atencao, true};
    return {};
}

// The refusal checks are not run here, so the caller has to ask RecusaEdicao and RecusaGravacao
// first. The audit text is written before the statement, and a statement that throws skips the
// confirmation of both. nova picks the insert or the update, as well as the verb in the audit
// text.
void Gravar(const QString &modulo, const TContaPlano &conta, bool nova, const QString &chave,
            const QString &legendaAuditoria)
{
    TTransacao transacao(AliasPadrao);
    AuditarAcessoNoPrograma(chave, (nova ? QStringLiteral("Incluiu") : QStringLiteral("Alterou")) +
                                       QStringLiteral(" conta ") + conta.Nome + QStringLiteral(" | ") +
                                       conta.Descricao + QStringLiteral(" (") + legendaAuditoria + u')');
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(nova ? plc_SQLInsere : plc_SQLAltera);
    plc_VincularConta(consulta, modulo, conta);
    if (nova)
        consulta.Executar();
    else
        consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}

// Depends on the caller having asked RecusaExclusao: neither the account number nor the movements
// are tested again here.
void Excluir(const QString &modulo, const TContaPlano &conta, const QString &chave, const QString &legendaAuditoria)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(plc_SQLExclui);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("COMPETENCIA"), plc_Competencia(conta.Competencia));
    consulta.Vincular(QStringLiteral("CONTA"), conta.Conta);
    consulta.ExecutarUmaLinha();
    // Built from the caller's copy of the account, so it can be written after the row is gone. It
    // records number, variable and type too, which the text of a save leaves out.
    AuditarAcessoNoPrograma(chave, QStringLiteral("Excluiu conta ") + conta.Nome + QStringLiteral(" | ") +
                                       conta.Descricao + QStringLiteral(" | ") + QString::number(conta.Conta) +
                                       QStringLiteral(" | ") + conta.Variavel + QStringLiteral(" | ") +
                                       conta.Tipo.toString() + QStringLiteral(" (") + legendaAuditoria + u')');
    transacao.Confirmar();
}

} // namespace PlanoContas
