/*
 * Builds a fixed set of rows for each module in RelatoriosModulos: a taxpayer, a register row and
 * 40 debts, with the agreements, processes, payments, notices and protests around them. Nothing is
 * drawn at random, so amounts and dates are constant while keys depend on what the database holds.
 * TGeradorRelatorios mixes statements run at once through Executar with batches that Gerar sends
 * near its end. GerarDadosRelatorios wraps this and the period data in one transaction and sets
 * the sequences after the commit. InscricaoRelatorioGerada finds a generated inscription again.
 */
#include "GeradorRelatorios.h"
#include "GeradorRelatoriosPeriodo.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "FuncoesMatematicas.h"
#include "LoteInsercao.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QTime>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace {
namespace geradorrelatorios {

// Counts the settled ones too: debts 0 to 17 stay open, and 18 and 19 are paid by the guide.
constexpr int Abertas = 20;
// The last open ones are settled by one paid guide.
constexpr int PorGuia = 2;
constexpr int Acordos = 2;
constexpr int DividasPorAcordo = 6;
constexpr int ParcelasPorAcordo = 6;
constexpr int Processos = 2;
constexpr int DividasPorProcesso = 4;
// 20 + 2 * 6 + 2 * 4 = 40 debts for an inscription. Changing one of these counts without
// RelatoriosDividasPorInscricao stops the build.
static_assert(Abertas + Acordos * DividasPorAcordo + Processos * DividasPorProcesso == RelatoriosDividasPorInscricao);
const QString Tributo = QStringLiteral("01");
// Shared by the agreement carnês and the account rows of ContasDoAcordo, so that the accounts
// exist in the carnês' own competence.
const QString CompetenciaAcordo = QStringLiteral("2024");
// The agreements' accounts: the principal of the property tax and the fees.
constexpr int ContaPrincipal = 1;
constexpr int ContaTaxas = 17;
// The open debts of each inscription a stored notice covers (the second to
// the fourth) and the ones sent to protest (the fifth to the seventh).
constexpr int PrimeiraNotificada = 1;
// Positions 1 to 3 in the list of the 18 debts left open; position 0 is the one with the reverted
// settlement.
constexpr int Notificadas = 3;
constexpr int PrimeiraProtestada = 4;
// Positions 4 to 6, clear of the notified ones. Protestos gives each of the three a different
// outcome, so this count and that method go together.
constexpr int Protestadas = 3;

// The coalesce turns the null of an empty table into 0, so the first key is 1. Rows already
// written in the open transaction are seen, but not those still waiting in a batch.
qint64 Maximo(const QString &conexao, const QString &tabela, const QString &coluna)
{
    return ValorUnicoSQL(conexao, QStringLiteral("select coalesce(max(%1), 0) from %2").arg(coluna, tabela), {})
        .toLongLong();
}

// Midnight of the day, as a QVariant so that it can share a conditional expression with a typed
// null.
QVariant Dia(const QDate &data)
{
    return QDateTime(data, QTime(0, 0));
}

// The mark is the same in each run, for instance REL-IPTU. InscricaoRelatorioGerada searches for
// it, so writer and reader must both take it from here.
QString Marca(const QString &modulo)
{
    return QStringLiteral("REL-") + modulo;
}

// The register of each module: table, identifying column, person column
// (fixed names of the program).
struct TRegistro
{
    QString Tabela;
    QString Ident;
    QString Pessoa;
};

// Any module other than the three tested gets the ZOC register.
TRegistro Registro(const QString &modulo)
{
    if (modulo == QLatin1String("IPTU"))
        return {QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("I000"), QStringLiteral("I001")};
    if (modulo == QLatin1String("PONF"))
        return {QStringLiteral("DRYX_MOBILIARIO"), QStringLiteral("M000"), QStringLiteral("M001")};
    if (modulo == QLatin1String("BLQ"))
        return {QStringLiteral("BLQ_CADASTRO"), QStringLiteral("M001"), QStringLiteral("M002")};
    return {QStringLiteral("ZOC_CADASTRO_GUIAS"), QStringLiteral("C000"), QStringLiteral("C001")};
}

// The protest tables come with an upgrade step, not with the base:
// protests are written only where that step ran.
bool TemProtesto(const QString &conexao)
{
    // Both tables are needed: the remittance goes to the first and its debts to the second.
    return ExisteTabela(conexao, QStringLiteral("KOLT_PROTESTO"))
           && ExisteTabela(conexao, QStringLiteral("KOLT_PROTESTO_DIVIDA"));
}

// Made for a single call of Gerar inside an open transaction. After the constructor has read the
// highest keys, the counters alone hand out new ones, so another writer adding rows to these
// tables meanwhile would make keys collide.
class TGeradorRelatorios
{
public:
    explicit TGeradorRelatorios(const QString &conexao)
        : FConexao(conexao)
        , FDb(QSqlDatabase::database(conexao, false))
        , FDividas(FDb, QStringLiteral("KOLT_LDIVIDA"),
                   {QStringLiteral("D000"), QStringLiteral("D001"), QStringLiteral("D004"), QStringLiteral("D006"),
                    QStringLiteral("D009"), QStringLiteral("D010"), QStringLiteral("D011"), QStringLiteral("D012"),
                    QStringLiteral("D016"), QStringLiteral("D019"), QStringLiteral("D020"), QStringLiteral("D029"),
                    QStringLiteral("D038"), QStringLiteral("D045"), QStringLiteral("ID_EXECUCAO")})
        , FDetalhes(FDb, QStringLiteral("KOLT_DETALHE"),
                    {QStringLiteral("REF_LDIVIDA"), QStringLiteral("REF_PARCELA"), QStringLiteral("PARCELA"),
                     QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR_IMPOSTO"), QStringLiteral("VALOR_TAXA"),
                     QStringLiteral("SALDO_ADITADO"), QStringLiteral("STATUS")})
        , FDescontos(FDb, QStringLiteral("KOLT_DETALHE_DESCONTO"),
                     {QStringLiteral("ID_DESCONTO"), QStringLiteral("REF_LDIVIDA"), QStringLiteral("REF_PARCELA"),
                      QStringLiteral("DT_LANCAMENTO"), QStringLiteral("ESTORNO"), QStringLiteral("PORCENTAGEM"),
                      QStringLiteral("VALOR")})
        , FCarnesAcordo(FDb, QStringLiteral("KOLT_CARNES"),
                        {QStringLiteral("REFERENCIAL"), QStringLiteral("TRIBUTO"), QStringLiteral("COMPETENCIA"),
                         QStringLiteral("STATUS"), QStringLiteral("DATA_CRIACAO"), QStringLiteral("TOTAL"),
                         QStringLiteral("VENCIMENTO"), QStringLiteral("DEVEDOR")})
        , FParcelasAcordo(FDb, QStringLiteral("KOLT_PARCELAS"),
                          {QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("PARCELA"),
                           QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("VL_ORIGINAL"),
                           QStringLiteral("STATUS"), QStringLiteral("VLR_PAGO")})
        , FMovimentos(FDb, QStringLiteral("FYQ_MOVIMENTOS"),
                      {QStringLiteral("REF_MOVIMENTO"), QStringLiteral("MODULO"), QStringLiteral("REF_PARCELA"),
                       QStringLiteral("DATA_PAGTO"), QStringLiteral("VALOR_PAGO"), QStringLiteral("STATUS"),
                       QStringLiteral("REF_ARQUIVO"), QStringLiteral("TRIBUTO"), QStringLiteral("DATA_VENC"),
                       QStringLiteral("VALOR_ORIGEM"), QStringLiteral("CORRECAO"), QStringLiteral("MULTA"),
                       QStringLiteral("JUROS")})
        , FOcorrencias(FDb, QStringLiteral("UVE_OCORRENCIAS"),
                       {QStringLiteral("REFERENCIAL"), QStringLiteral("REF_ORIGEM"), QStringLiteral("TIPO"),
                        QStringLiteral("MOTIVO"), QStringLiteral("DATA"), QStringLiteral("PROCESSO"), QStringLiteral("ATIVO")})
        , FExecucoes(FDb, QStringLiteral("KOLT_EXECUCAO"),
                     {QStringLiteral("ID_EXECUCAO"), QStringLiteral("STATUS"), QStringLiteral("PR_EXECUCAO"),
                      QStringLiteral("PR_EXECUCAO_ANO"), QStringLiteral("DT_ENVIO_FORUM")})
        , FContasAcordo(FDb, QStringLiteral("KOLT_MOVIMENTOS"),
                        {QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("CONTA"), QStringLiteral("VALOR")})
        , FGuias(FDb, QStringLiteral("ZEQ_LOTE_PARCELAS"),
                 {QStringLiteral("REFERENCIAL"), QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"),
                  QStringLiteral("VALOR_PAGO"), QStringLiteral("STATUS"), QStringLiteral("DTPAGTO"), QStringLiteral("MODULO"),
                  QStringLiteral("DATA_CRIACAO")})
        , FDetalhesGuia(FDb, QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                        {QStringLiteral("REFERENCIAL"), QStringLiteral("REF_LOTE"), QStringLiteral("TIPO"),
                         QStringLiteral("REF_ORIGEM"), QStringLiteral("MODULO"), QStringLiteral("VALOR"),
                         QStringLiteral("CORRECAO"), QStringLiteral("MULTA"), QStringLiteral("JUROS")})
        , FContasGuia(FDb, QStringLiteral("ZEQ_LOTE_PARCELAS_MOV"),
                      {QStringLiteral("REF_LOTE"), QStringLiteral("CONTA"), QStringLiteral("VALOR")})
    {
        // Each counter starts at the last key taken and is raised before a new row uses it, so a
        // highest key of 40 makes 41 the next one.
        FDivida = Maximo(conexao, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
        FDesconto = Maximo(conexao, QStringLiteral("KOLT_DETALHE_DESCONTO"), QStringLiteral("ID_DESCONTO"));
        FAcordo = Maximo(conexao, QStringLiteral("KOLT_CARNES"), QStringLiteral("REFERENCIAL"));
        FParcelaAcordo = Maximo(conexao, QStringLiteral("KOLT_PARCELAS"), QStringLiteral("REFERENCIAL"));
        FExecucao = Maximo(conexao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
        FMovimento = Maximo(conexao, QStringLiteral("FYQ_MOVIMENTOS"), QStringLiteral("REF_MOVIMENTO"));
        FArquivo = Maximo(conexao, QStringLiteral("FYQ_ARQUIVOS"), QStringLiteral("REFERENCIAL"));
        FOcorrencia = Maximo(conexao, QStringLiteral("UVE_OCORRENCIAS"), QStringLiteral("REFERENCIAL"));
        FPessoa = Maximo(conexao, QStringLiteral("ROJ_PESSOA"), QStringLiteral("ID_PESSOA"));
        FConvenio = Maximo(conexao, QStringLiteral("FYQ_CONVENIOS"), QStringLiteral("REFERENCIAL"));
        FGuia = Maximo(conexao, QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
        FDetalheGuia = Maximo(conexao, QStringLiteral("ZEQ_LOTE_PARCELAS_DET"), QStringLiteral("REFERENCIAL"));
        FEndereco = Maximo(conexao, QStringLiteral("ROJ_ENDERECO"), QStringLiteral("ID_ENDERECO"));
        FLoteNotificacao = Maximo(conexao, QStringLiteral("KOLT_NOTIFICACAO_LOTE"), QStringLiteral("ID_NOTIFICACAO_LOTE"));
        FNotificacao = Maximo(conexao, QStringLiteral("KOLT_NOTIFICACOES_GERADAS"), QStringLiteral("IDNOTIFICACAOGERADA"));
        FItemNotificacao =
            Maximo(conexao, QStringLiteral("KOLT_NOTIFICACAO_LOTE_ITEM"), QStringLiteral("ID_NOTIFICACAO_LOTE_ITEM"));
        // A running number apart from the notice's key; the highest one is continued whatever its
        // SEQ_ANO.
        FNumeroNotificacao = Maximo(conexao, QStringLiteral("KOLT_NOTIFICACOES_GERADAS"), QStringLiteral("SEQ_NUM"));
        // Asked first, because reading the highest key of a missing table would fail.
        FComProtesto = TemProtesto(conexao);
        if (FComProtesto) {
            FProtesto = Maximo(conexao, QStringLiteral("KOLT_PROTESTO"), QStringLiteral("ID_PROTESTO"));
            FProtestoDivida = Maximo(conexao, QStringLiteral("KOLT_PROTESTO_DIVIDA"), QStringLiteral("ID_PROTESTO_DIVIDA"));
        }
    }

    qint64 Gerar()
    {
        ContasDoAcordo();
        // The covenant the bank files came under.
        FConvenio += 1;
        // With key 7 the code is C00007. The row comes before the inscriptions because their bank
        // files name it.
        Executar(QStringLiteral("insert into FYQ_CONVENIOS (REFERENCIAL, DESCRICAO, CONVENIO) values (:ID, :DESC, :CONV)"),
                 {{QStringLiteral("ID"), FConvenio}, {QStringLiteral("DESC"), QStringLiteral("Convênio dos levantamentos")},
                  {QStringLiteral("CONV"), QStringLiteral("C%1").arg(FConvenio, 5, 10, QLatin1Char('0'))}});
        // Must run before the inscriptions: it sets FLoteInscricoes and stores the number the
        // first notice will take, and Notificacao then raises that number.
        LoteNotificacao();
        if (FComProtesto)
            RemessaProtesto();
        for (const QString &modulo : RelatoriosModulos)
            Inscricao(modulo);
        // Sends what the inscriptions gathered. The debts go before their details and discounts,
        // the agreement carnês before their instalments, and the guides before their details and
        // account lines.
        FDividas.Enviar();
        FDetalhes.Enviar();
        FDescontos.Enviar();
        FCarnesAcordo.Enviar();
        FParcelasAcordo.Enviar();
        FExecucoes.Enviar();
        FMovimentos.Enviar();
        FOcorrencias.Enviar();
        FContasAcordo.Enviar();
        FGuias.Enviar();
        FDetalhesGuia.Enviar();
        FContasGuia.Enviar();
        // After the debts: a protested debt must exist.
        for (const auto &[pessoa, dividas] : std::as_const(FProtestosPendentes))
            Protestos(pessoa, dividas);
        return FLinhas;
    }

private:
    // Runs at once and counts one row, so the statement must insert exactly one. A row that needs
    // a batched one to exist has to wait until the batch is sent, as the protests do.
    void Executar(const QString &sql, const TValoresSQL &valores)
    {
        ExecutarSQL(FConexao, sql, valores);
        ++FLinhas;
    }

    // The taxpayer, the main address, the register row and the debts.
    void Inscricao(const QString &modulo)
    {
        // The order of the steps matters from here on: the register key leads to the origin
        // instalments, these to the debt details, and the bank file must have its key before the
        // guide and the agreements are made.
        const qint64 pessoa = ++FPessoa;
        Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, EMAIL) values (:ID, :NOME, :EMAIL)"),
                 {{QStringLiteral("ID"), pessoa}, {QStringLiteral("NOME"), QStringLiteral("Contribuinte ") + Marca(modulo)},
                  {QStringLiteral("EMAIL"), Marca(modulo).toLower() + QStringLiteral("@contribuinte.example")}});
        Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO, "
                                "BAIRRO, CEP) values (:ID, :PESSOA, 1, 'Rua do Levantamento', '100', 'Centro', '01001000')"),
                 {{QStringLiteral("ID"), ++FEndereco}, {QStringLiteral("PESSOA"), pessoa}});
        const TRegistro registro = Registro(modulo);
        // The highest key is read here and not in the constructor, since the table changes with
        // the module.
        const qint64 referencial = Maximo(FConexao, registro.Tabela, QStringLiteral("REFERENCIAL")) + 1;
        Executar(QStringLiteral("insert into %1 (REFERENCIAL, %2, %3) values (:REF, :IDENT, :PESSOA)")
                     .arg(registro.Tabela, registro.Ident, registro.Pessoa),
                 {{QStringLiteral("REF"), referencial}, {QStringLiteral("IDENT"), Marca(modulo)},
                  {QStringLiteral("PESSOA"), pessoa}});
        // The debts of ZOC carry the register's key as their inscription, the others the mark.
        // InscricaoRelatorioGerada makes the same choice and must stay in step.
        const QString inscricao = modulo == QLatin1String("ZOC") ? QString::number(referencial) : Marca(modulo);

        // One instalment key for each value of i in the loop below, in the same order, so
        // origem[i] has the year and amount of the i-th detail.
        const QList<qint64> origem = ParcelasOrigem(modulo, referencial, pessoa);
        // The bank file the agreements' payments came in.
        FArquivoInscricao = ++FArquivo;
        Executar(QStringLiteral("insert into FYQ_ARQUIVOS (REFERENCIAL, REF_CONVENIO, DATA_IMPORTACAO, DATA_MOVIMENTO, "
                                "SEQUENCIA_BANCO, NOME_ARQUIVO, NUM_SEQ_ARQ) values (:ID, :CONV, :DATA, :DATA, :SEQ, :NOME, :SEQ)"),
                 {{QStringLiteral("ID"), FArquivoInscricao}, {QStringLiteral("CONV"), FConvenio},
                  {QStringLiteral("DATA"), Dia(QDate(2024, 3, 20))}, {QStringLiteral("SEQ"), FArquivoInscricao},
                  {QStringLiteral("NOME"), QStringLiteral("RET%1.RET").arg(FArquivoInscricao, 6, 10, QLatin1Char('0'))}});
        // Two lists of debt keys: the first feeds the guide, the second the notice and the
        // protests.
        QList<qint64> porGuia;
        QList<qint64> abertas;
        for (int i = 0; i < Abertas; ++i) {
            const bool quitada = i >= Abertas - PorGuia;
            // The years repeat after eight: i = 0 gives 2015, i = 7 gives 2022 and i = 8 gives
            // 2015 again. ParcelasOrigem uses the same formula, and the two must agree.
            const qint64 divida = Divida(modulo, inscricao, pessoa, 2015 + i % 8, quitada ? 3 : 0, {}, {});
            if (quitada)
                porGuia.append(divida);
            else
                abertas.append(divida);
            // The first open debt was settled by process and the settlement
            // reverted.
            if (i == 0) {
                // The reversal is dated a week later and takes the higher key, so it comes last by
                // date and by key alike.
                Ocorrencia(divida, QStringLiteral("KOCD"), 215, QDate(2024, 4, 2));
                Ocorrencia(divida, QStringLiteral("KOCD"), 216, QDate(2024, 4, 9));
            }
            const double imposto = 100 + 10 * i;
            // For i = 4 the tax is 140 and the fee 12.5, together the 152.5 of the origin
            // instalment, and SALDO_ADITADO gets -10.0 because 4 is a multiple of 4.
            FDetalhes.Adicionar({divida, origem[i], 1, Dia(QDate(2015 + i % 8, 3, 10)), imposto, 12.5,
                                 i % 4 == 0 ? -10.0 : 0.0, 0});
            ++FLinhas;
            // Debts 0, 5, 10 and 15 get two discounts on the same instalment, one as a percentage
            // and one as a fixed value.
            if (i % 5 == 0) {
                FDescontos.Adicionar({++FDesconto, divida, origem[i], Dia(QDate(2024, 1, 2)), QStringLiteral("N"), 10.0, 0.0});
                FDescontos.Adicionar({++FDesconto, divida, origem[i], Dia(QDate(2024, 1, 2)), QStringLiteral("N"), 0.0, 5.0});
                FLinhas += 2;
            }
        }
        Guia(porGuia);
        // The settled debts are the last two, so a position in abertas equals i, and mid(1, 3)
        // gives the debts made at i = 1, 2 and 3.
        Notificacao(modulo, inscricao, pessoa, abertas.mid(PrimeiraNotificada, Notificadas));
        // Nothing is written yet; Gerar goes through this list once it has sent FDividas.
        if (FComProtesto)
            FProtestosPendentes.append({pessoa, abertas.mid(PrimeiraProtestada, Protestadas)});
        for (int a = 0; a < Acordos; ++a) {
            // The carnê's key is needed first, because the six debts, of 2016 to 2021, store it as
            // their link to the agreement.
            const qint64 carne = Acordo(pessoa, a == 0);
            for (int i = 0; i < DividasPorAcordo; ++i)
                Divida(modulo, inscricao, pessoa, 2016 + i, 1, carne, {});
        }
        for (int p = 0; p < Processos; ++p) {
            const qint64 execucao = ++FExecucao;
            // Key 12 gives the process number 0000012. The two processes are dated 5 March and 5
            // April 2024.
            FExecucoes.Adicionar({execucao, 0, QStringLiteral("%1").arg(execucao, 7, 10, QLatin1Char('0')), 2024,
                                  Dia(QDate(2024, 3 + p, 5))});
            ++FLinhas;
            // Four debts of 2017 to 2020 with status 2, holding the process key and no agreement.
            for (int i = 0; i < DividasPorProcesso; ++i)
                Divida(modulo, inscricao, pessoa, 2017 + i, 2, {}, execucao);
            // The first process was settled by process and the settlement
            // reverted.
            if (p == 0) {
                // REF_ORIGEM is the process key here and a debt key in the occurrences above; the
                // type KOPR or KOCD tells the two apart.
                Ocorrencia(execucao, QStringLiteral("KOPR"), 139, QDate(2024, 5, 2));
                Ocorrencia(execucao, QStringLiteral("KOPR"), 140, QDate(2024, 5, 9));
            }
        }
    }

    // One origin carnê of the module per open debt, its instalment at
    // "Divida Ativa" (the carnê "Em Divida Ativa").
    QList<qint64> ParcelasOrigem(const QString &modulo, qint64 dados, qint64 pessoa)
    {
        // The module's own pair of tables, such as IPTU_CARNES and IPTU_PARCELAS; a module added
        // to RelatoriosModulos needs both.
        const QString carnes = modulo + QStringLiteral("_CARNES");
        const QString parcelas = modulo + QStringLiteral("_PARCELAS");
        qint64 carne = Maximo(FConexao, carnes, QStringLiteral("REFERENCIAL"));
        qint64 parcela = Maximo(FConexao, parcelas, QStringLiteral("REFERENCIAL"));
        // Kept until the unit of work ends (see GerarDadosRelatorios).
        auto &loteCarnes = *FLotesOrigem.emplace_back(std::make_unique<TLoteInsercao>(
            FDb, carnes,
            QStringList{QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_DADOS"), QStringLiteral("TRIBUTO"),
                        QStringLiteral("COMPETENCIA"), QStringLiteral("STATUS"), QStringLiteral("DEVEDOR"),
                        QStringLiteral("TOTAL")}));
        // Adding this second batch may move the vector's storage, but loteCarnes stays valid,
        // since the vector holds pointers and the batch itself does not move.
        auto &loteParcelas = *FLotesOrigem.emplace_back(std::make_unique<TLoteInsercao>(
            FDb, parcelas,
            QStringList{QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_CARNE"), QStringLiteral("PARCELA"),
                        QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR"), QStringLiteral("VL_ORIGINAL"),
                        QStringLiteral("STATUS")}));
        QList<qint64> chaves;
        for (int i = 0; i < Abertas; ++i) {
            // Tax and fee in one amount: i = 3 gives 130 + 12.5 = 142.5. Inscricao stores the same
            // sum split into VALOR_IMPOSTO and VALOR_TAXA.
            const double valor = RoundDec(100 + 10 * i + 12.5, 2);
            loteCarnes.Adicionar({++carne, dados, Tributo, QString::number(2015 + i % 8), 8, pessoa, valor});
            // The statement above has just raised carne, so the instalment names the carnê made in
            // the same round.
            loteParcelas.Adicionar({++parcela, carne, 1, Dia(QDate(2015 + i % 8, 3, 10)), valor, valor, 11});
            chaves.append(parcela);
        }
        // The carnês go first, as the instalments name them. Sending here, and not at the end of
        // Gerar, keeps these module batches out of its list.
        loteCarnes.Enviar();
        loteParcelas.Enviar();
        FLinhas += 2 * Abertas;
        return chaves;
    }

    // Queues one debt and returns its key. The callers pair the status with the link: 1 comes with
    // an agreement, 2 with a process, and 0 and 3 with neither.
    qint64 Divida(const QString &modulo, const QString &inscricao, qint64 pessoa, int ano, int status,
                  const QVariant &acordo, const QVariant &execucao)
    {
        const qint64 divida = ++FDivida;
        // The value follows the last digit of the year: 155 for 2015 and 152 for 2022. It is
        // remembered under the debt's key because Protestos needs it later as the title's value.
        const double valor = RoundDec(150 + ano % 10, 2);
        FValorDivida.insert(divida, valor);
        // An empty {} from the caller arrives as an invalid QVariant and becomes a null of type
        // qint64, so the link is still bound with a type. The date in D006 is 20 January of the
        // year after the debt's.
        FDividas.Adicionar({divida, modulo, QString::number(ano), Dia(QDate(ano + 1, 1, 20)), valor, valor, pessoa,
                            acordo.isValid() ? acordo : QVariant(QMetaType::fromType<qint64>()),
                            status == 2 ? QStringLiteral("S") : QStringLiteral("N"), inscricao, Tributo, status, 0.0,
                            QString::number(ano),
                            execucao.isValid() ? execucao : QVariant(QMetaType::fromType<qint64>())});
        ++FLinhas;
        return divida;
    }

    void Ocorrencia(qint64 origem, const QString &tipo, int motivo, const QDate &data)
    {
        FOcorrencias.Adicionar({++FOcorrencia, origem, tipo, motivo, Dia(data), QStringLiteral("77/2024"), 1});
        ++FLinhas;
    }

    // An agreement carnê of six instalments: two paid through the bank (the
    // first on its due date, the second ten days late; in the first
    // agreement the late one posted by hand as well, an occurrence "KOPA"
    // telling so), two overdue (in the second agreement the first of them
    // paid and the payment cancelled, its movement restituted), two due in
    // 2030.
    qint64 Acordo(qint64 pessoa, bool primeiro)
    {
        // The key is taken before the loop because the instalments store it. The carnê's own row
        // is queued after them, but Gerar sends that batch first.
        const qint64 carne = ++FAcordo;
        const double valorParcela = 200;
        for (int j = 1; j <= ParcelasPorAcordo; ++j) {
            // Gives 10 January to 10 April 2024, then 10 May and 10 June 2030.
            const QDate vencimento = j <= 4 ? QDate(2024, j, 10) : QDate(2030, j, 10);
            const bool paga = j <= 2;
            const bool manual = primeiro && j == 2;
            const bool cancelada = !primeiro && j == 3;
            // The test for manual comes before paga because instalment 2 of the first agreement is
            // both. The statuses are 5, 4, 0, 0, 0, 0 in the first agreement and 5, 5, 3, 0, 0, 0
            // in the second.
            const int status = manual ? 4 : paga ? 5 : cancelada ? 3 : 0;
            FParcelasAcordo.Adicionar({++FParcelaAcordo, carne, j, Dia(vencimento), valorParcela, valorParcela, status,
                                       paga ? QVariant(valorParcela) : QVariant(QMetaType::fromType<double>())});
            // The cancelled instalment has a movement as well, with status 5 in place of 0,
            // although its VLR_PAGO is null. The movements are dated 10 January, 20 February and,
            // for the cancelled one, 20 March 2024.
            if (paga || cancelada) {
                FMovimentos.Adicionar({++FMovimento, QStringLiteral("KOLT"), FParcelaAcordo,
                                       Dia(j == 1 ? vencimento : vencimento.addDays(10)), valorParcela, cancelada ? 5 : 0,
                                       FArquivoInscricao, Tributo, Dia(vencimento), valorParcela, 0.0, 0.0, 0.0});
                ++FLinhas;
            }
            if (manual) {
                // Reason and process number go in as typed nulls, which Ocorrencia cannot do, so
                // the row is queued directly.
                FOcorrencias.Adicionar({++FOcorrencia, FParcelaAcordo, QStringLiteral("KOPA"), QVariant(QMetaType::fromType<int>()),
                                        Dia(vencimento.addDays(10)), QVariant(QMetaType::fromType<QString>()), 1});
                ++FLinhas;
            }
        }
        const double total = valorParcela * ParcelasPorAcordo;
        FCarnesAcordo.Adicionar({carne, Tributo, CompetenciaAcordo, 1, Dia(QDate(2023, 12, 20)), total,
                                 Dia(QDate(2024, 1, 10)), pessoa});
        // The total of 1200 splits into 1080 of principal and 120 of fees; the two shares must add
        // up to the carnê's TOTAL.
        FContasAcordo.Adicionar({carne, ContaPrincipal, RoundDec(total * 0.9, 2)});
        FContasAcordo.Adicionar({carne, ContaTaxas, RoundDec(total * 0.1, 2)});
        // The carnê, its two account lines and its six instalments make 9; movements and
        // occurrences were counted in the loop.
        FLinhas += 3 + ParcelasPorAcordo;
        return carne;
    }

    // The agreements' accounts in their competence, unless the set has them.
    void ContasDoAcordo()
    {
        const struct { int Conta; const char *Nome; const char *Descricao; } contas[] = {
            {ContaPrincipal, "IPTUPRIN", "Valor Principal Tributo - IPTU"}, {ContaTaxas, "TAXAPRIN", "Valor Principal Taxas"}};
        for (const auto &c : contas) {
            const TValoresSQL chave{{QStringLiteral("CONTA"), c.Conta}, {QStringLiteral("COMP"), CompetenciaAcordo}};
            // A later run finds the accounts of an earlier one and skips them, so the number of
            // lines returned can differ between runs.
            if (ValorUnicoSQL(FConexao,
                              QStringLiteral("select count(*) from ZEQ_PLANO_CONTAS where MODULO = 'KOLT' and CONTA = :CONTA "
                                             "and COMPETENCIA = :COMP"),
                              chave)
                    .toInt()
                > 0)
                continue;
            // The insert binds the same :CONTA and :COMP as the lookup, so that list is copied and
            // extended.
            TValoresSQL valores = chave;
            valores.append({QStringLiteral("NOME"), QLatin1String(c.Nome)});
            valores.append({QStringLiteral("DESC"), QString::fromUtf8(c.Descricao)});
            Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, TIPO, ATIVA, COMPETENCIA) "
                                    "values ('KOLT', :CONTA, :NOME, :DESC, 1, 'S', :COMP)"),
                     valores);
        }
    }

    // One guide paid on its due date that settled the debts, a detail and
    // an account line each, and its bank movement in the inscription's file.
    void Guia(const QList<qint64> &dividas)
    {
        const qint64 guia = ++FGuia;
        const QDate vencimento(2024, 8, 10);
        double total = 0;
        // Each debt adds 150 + 6 + 3 + 1.5 = 160.5, so the two make a guide of 321. That sum is
        // the guide's value, its paid value and the value of its bank movement, which must agree.
        for (const qint64 divida : dividas) {
            const double valor = 150, correcao = 6, multa = 3, juros = 1.5;
            FDetalhesGuia.Adicionar({++FDetalheGuia, guia, 1, divida, QStringLiteral("KOLT"), valor, correcao, multa, juros});
            FContasGuia.Adicionar({guia, ContaPrincipal, valor + correcao + multa + juros});
            total += valor + correcao + multa + juros;
            FLinhas += 2;
        }
        total = RoundDec(total, 2);
        FGuias.Adicionar({guia, Dia(vencimento), total, total, 10, Dia(vencimento), QStringLiteral("KOLT"),
                          Dia(QDate(2024, 8, 1))});
        FMovimentos.Adicionar({++FMovimento, QStringLiteral("ZEQ"), guia, Dia(vencimento), total, 0, FArquivoInscricao,
                               QVariant(QMetaType::fromType<QString>()), Dia(vencimento), total, 0.0, 0.0, 0.0});
        // The guide and its movement; the details and account lines were counted in the loop.
        FLinhas += 2;
    }

    // The run's notice batch, closed and printed, one notice per origin
    // inscription.
    void LoteNotificacao()
    {
        FLoteInscricoes = ++FLoteNotificacao;
        // The key also serves as NR_LOTE. SEQ_NUM gets the number of the first notice to come: if
        // 50 is the highest, 51 is stored here while FNumeroNotificacao stays at 50.
        Executar(QStringLiteral("insert into KOLT_NOTIFICACAO_LOTE (ID_NOTIFICACAO_LOTE, NR_LOTE, ANO_LOTE, DS_LOTE, "
                                "DT_ABERTURA, DT_ENCERRAMENTO, ST_LOTE, ST_ETAPA, TP_GRUPO, TIPO_SEQ, SEQ_NUM, SEQ_ANO, "
                                "TP_REGERACAO, TP_GERACAO_GUIA) values (:ID, :ID, 2024, :DESC, :ABERTURA, :ENCERRAMENTO, 1, "
                                "3, 2, 0, :SEQ, 2024, 0, 0)"),
                 {{QStringLiteral("ID"), FLoteInscricoes},
                  {QStringLiteral("DESC"), QStringLiteral("Notificações dos levantamentos")},
                  {QStringLiteral("ABERTURA"), Dia(QDate(2024, 6, 3))},
                  {QStringLiteral("ENCERRAMENTO"), Dia(QDate(2024, 6, 7))},
                  {QStringLiteral("SEQ"), FNumeroNotificacao + 1}});
    }

    // The stored notice of the inscription's debts: the notice with its
    // document, a detail and a batch item per debt.
    void Notificacao(const QString &modulo, const QString &inscricao, qint64 pessoa, const QList<qint64> &dividas)
    {
        // Needs at least one debt, because the notice row takes dividas.first(); Inscricao passes
        // three.
        const qint64 notificacao = ++FNotificacao;
        const QDateTime geracao = QDateTime(QDate(2024, 6, 5), QTime(10, 0));
        // DOCUMENTO gets a short text that starts like a PDF and ends in the module's mark: enough
        // to tell the stored notices apart, but not a document that opens.
        Executar(QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, DIVIDA, MODULO, LOTE, "
                                "DTGERACAO, TIPO_GRUPO, TIPO_SEQ, SEQ_NUM, SEQ_ANO, DOCUMENTO) values (:ID, :DIVIDA, :MODULO, "
                                ":LOTE, :GERACAO, 2, 0, :SEQ, 2024, :DOCUMENTO)"),
                 {{QStringLiteral("ID"), notificacao}, {QStringLiteral("DIVIDA"), dividas.first()},
                  {QStringLiteral("MODULO"), modulo},
                  {QStringLiteral("LOTE"), FLoteInscricoes}, {QStringLiteral("GERACAO"), geracao},
                  {QStringLiteral("SEQ"), ++FNumeroNotificacao},
                  {QStringLiteral("DOCUMENTO"), QByteArrayLiteral("%PDF-1.4 notificacao ") + Marca(modulo).toLatin1()}});
        for (const qint64 divida : dividas) {
            const TValoresSQL valores{{QStringLiteral("ID"), notificacao},
                                      {QStringLiteral("DIVIDA"), divida},
                                      {QStringLiteral("MODULO"), modulo},
                                      {QStringLiteral("DEVEDOR"), pessoa},
                                      {QStringLiteral("INSCRICAO"), inscricao}};
            Executar(QStringLiteral("insert into KOLT_NOTIFICACOES_DETALHE (ID_NOTIFICACAO, ID_DIVIDA, MODULO, DEVEDOR, "
                                    "INSCRICAO_ORIGEM) values (:ID, :DIVIDA, :MODULO, :DEVEDOR, :INSCRICAO)"),
                     valores);
            // The batch item reuses the detail's values and adds three more. In its statement :ID
            // is still the notice's key, while :ITEM is the item's own.
            TValoresSQL item = valores;
            item.append({QStringLiteral("ITEM"), ++FItemNotificacao});
            item.append({QStringLiteral("LOTE"), FLoteInscricoes});
            item.append({QStringLiteral("GERACAO"), geracao});
            Executar(QStringLiteral("insert into KOLT_NOTIFICACAO_LOTE_ITEM (ID_NOTIFICACAO_LOTE_ITEM, ID_DIVIDA, MODULO, "
                                    "ID_LOTE, ID_DEVEDOR, INSCRICAO_ORIGEM, ID_NOTIFICACAO_GERADA, ST_LOTE_ITEM, DT_ADICAO, "
                                    "DT_GERACAO, TP_GRUPO) values (:ITEM, :DIVIDA, :MODULO, :LOTE, :DEVEDOR, :INSCRICAO, :ID, "
                                    "1, :GERACAO, :GERACAO, 2)"),
                     item);
        }
    }

    // The run's remittance to the notary.
    void RemessaProtesto()
    {
        // One remittance serves the whole run, so its key is kept for the rows Protestos writes
        // later. The statement also puts it in ID_SEQUENCIA and ID_LOTE.
        FRemessa = ++FProtesto;
        Executar(QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_SEQUENCIA, ID_BANCO, ID_LOTE, CONTA, DATA, "
                                "TP_LOTE) values (:ID, :ID, 1, :ID, '12345', :DATA, 0)"),
                 {{QStringLiteral("ID"), FRemessa}, {QStringLiteral("DATA"), Dia(QDate(2024, 7, 1))}});
    }

    // The inscription's debts in the remittance: the first protested, the
    // second paid at the notary, the third still awaiting the notary's
    // answer.
    void Protestos(qint64 pessoa, const QList<qint64> &dividas)
    {
        // The position decides the outcome: debt 0 gets occurrence 2, a protest date and costs of
        // 35; debt 1 gets occurrence 1 without protest date or costs; debt 2 gets nulls for
        // occurrence and return.
        for (int i = 0; i < dividas.size(); ++i) {
            const bool respondida = i < 2;
            // A null that keeps the date-time type, for the steps a debt has not reached.
            const QVariant nenhuma(QMetaType::fromType<QDateTime>());
            // Stored by Divida under the same key; a key not in the table would give 0.
            const double valor = FValorDivida.value(dividas[i]);
            // The values in braces are evaluated from left to right, so :PROTOCOLO reads
            // FProtestoDivida after :ID has raised it and equals the row's key.
            Executar(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, "
                                    "ID_PESSOA, ID_CARTORIO, CD_PROTOCOLO_CARTORIO, TP_OCORRENCIA, DT_OCORRENCIA, "
                                    "DT_PROTESTO, VL_CUSTAS_PROTESTO, VL_CUSTAS_CARTORIO, VL_DESPESAS, VL_TITULO, VL_SALDO, "
                                    "VL_DEMAIS_DESPESAS, DT_CONFIRMACAO, DT_RETORNO) values (:ID, :REMESSA, :DIVIDA, :PESSOA, "
                                    "1, :PROTOCOLO, :OCORRENCIA, :OCORRIDA, :PROTESTO, :CUSTAS, 0, 0, :VALOR, :VALOR, 0, "
                                    ":CONFIRMACAO, :RETORNO)"),
                     {{QStringLiteral("ID"), ++FProtestoDivida},
                      {QStringLiteral("REMESSA"), FRemessa},
                      {QStringLiteral("DIVIDA"), dividas[i]},
                      {QStringLiteral("PESSOA"), pessoa},
                      {QStringLiteral("PROTOCOLO"), QString::number(FProtestoDivida)},
                      {QStringLiteral("OCORRENCIA"), respondida ? QVariant(i == 0 ? QStringLiteral("2") : QStringLiteral("1"))
                                                                : QVariant(QMetaType::fromType<QString>())},
                      {QStringLiteral("OCORRIDA"), respondida ? Dia(QDate(2024, 7, 15)) : nenhuma},
                      {QStringLiteral("PROTESTO"), i == 0 ? Dia(QDate(2024, 7, 15)) : nenhuma},
                      {QStringLiteral("CUSTAS"), i == 0 ? 35.0 : 0.0},
                      {QStringLiteral("VALOR"), valor},
                      {QStringLiteral("CONFIRMACAO"), Dia(QDate(2024, 7, 2))},
                      {QStringLiteral("RETORNO"), respondida ? Dia(QDate(2024, 7, 16)) : nenhuma}});
        }
    }

    QString FConexao;
    // Must stay ahead of the batches, which are built from it: members are initialised in the
    // order of their declaration.
    QSqlDatabase FDb;
    TLoteInsercao FDividas;
    TLoteInsercao FDetalhes;
    TLoteInsercao FDescontos;
    TLoteInsercao FCarnesAcordo;
    TLoteInsercao FParcelasAcordo;
    TLoteInsercao FMovimentos;
    TLoteInsercao FOcorrencias;
    TLoteInsercao FExecucoes;
    TLoteInsercao FContasAcordo;
    TLoteInsercao FGuias;
    TLoteInsercao FDetalhesGuia;
    TLoteInsercao FContasGuia;
    // Two batches for each call of ParcelasOrigem, already sent but kept until the generator is
    // destroyed.
    std::vector<std::unique_ptr<TLoteInsercao>> FLotesOrigem;
    qint64 FDivida = 0;
    qint64 FDesconto = 0;
    qint64 FAcordo = 0;
    qint64 FParcelaAcordo = 0;
    qint64 FExecucao = 0;
    qint64 FPessoa = 0;
    qint64 FEndereco = 0;
    qint64 FMovimento = 0;
    qint64 FArquivo = 0;
    // The bank file of the inscription being made; Acordo and Guia put it in their movements.
    qint64 FArquivoInscricao = 0;
    qint64 FOcorrencia = 0;
    qint64 FConvenio = 0;
    qint64 FGuia = 0;
    qint64 FDetalheGuia = 0;
    qint64 FLoteNotificacao = 0;
    // The batch of this run, which each notice and batch item names.
    qint64 FLoteInscricoes = 0;
    qint64 FNotificacao = 0;
    qint64 FItemNotificacao = 0;
    qint64 FNumeroNotificacao = 0;
    bool FComProtesto = false;
    qint64 FProtesto = 0;
    qint64 FRemessa = 0;
    qint64 FProtestoDivida = 0;
    // Person and debt keys of each inscription, gathered while the debts are still queued.
    QList<std::pair<qint64, QList<qint64>>> FProtestosPendentes;
    QHash<qint64, double> FValorDivida;
    // Executar counts its own rows, but a row added to a batch has to be counted by hand beside
    // it.
    qint64 FLinhas = 0;
};

// The sequences of the notices and the protests go on after the rows
// written, so that a notice or a protest made later takes a free key.
void AcertarSequencias(const QString &conexao)
{
    struct TSequencia {
        const char *Sequencia;
        const char *Tabela;
        const char *Chave;
    };
    const TSequencia notificacoes[] = {
        {"KOLT_NOTIFICACAO_LOTE_G01", "KOLT_NOTIFICACAO_LOTE", "ID_NOTIFICACAO_LOTE"},
        {"KOLT_NOTIFICACOES_GERADAS_G01", "KOLT_NOTIFICACOES_GERADAS", "IDNOTIFICACAOGERADA"},
        {"KOLT_NOTIFICACAO_LOTE_ITEM_G01", "KOLT_NOTIFICACAO_LOTE_ITEM", "ID_NOTIFICACAO_LOTE_ITEM"},
    };
    const TSequencia protestos[] = {
        {"KOLT_PROTESTO_G01", "KOLT_PROTESTO", "ID_PROTESTO"},
        {"KOLT_PROTESTO_DIVIDA_G01", "KOLT_PROTESTO_DIVIDA", "ID_PROTESTO_DIVIDA"},
    };
    const auto acertar = [&conexao](const TSequencia &s) {
        AcertarSequencia(conexao, QString::fromLatin1(s.Sequencia), QString::fromLatin1(s.Tabela),
                         QString::fromLatin1(s.Chave));
    };
    for (const TSequencia &s : notificacoes)
        acertar(s);
    // Where these tables are missing there is no highest key to read.
    if (TemProtesto(conexao))
        for (const TSequencia &s : protestos)
            acertar(s);
}

} // namespace geradorrelatorios
} // namespace

qint64 GerarDadosRelatorios(const QString &conexao, const TOpcoesGerador &opcoes)
{
    // When switched off, the period data is not written and the sequences are not moved either.
    if (!opcoes.Relatorios)
        return 0;
    TTransacao transacao(conexao);
    qint64 linhas = 0;
    {
        // The block ends the generator with its batches before the commit. On a failure the
        // rollback runs first, undoing the period data as well, and the batches go as the
        // exception leaves.
        geradorrelatorios::TGeradorRelatorios gerador(conexao);
        try {
            linhas = gerador.Gerar();
            // The period reports' cancelled debts and processes in agreement.
            linhas += GerarDadosRelatoriosPeriodo(conexao, opcoes);
        } catch (...) {
            transacao.Desfazer();
            throw;
        }
    }
    transacao.Confirmar();
    // Done once the rows are committed, so that the sequences are set from stored keys and outside
    // the transaction.
    geradorrelatorios::AcertarSequencias(conexao);
    return linhas;
}

QString InscricaoRelatorioGerada(const QString &conexao, const QString &modulo)
{
    const geradorrelatorios::TRegistro registro = geradorrelatorios::Registro(modulo);
    // When no row has the mark, max() still gives one row holding null, which becomes the empty
    // string below. After several runs the highest key picks the latest inscription.
    const QVariant referencial =
        ValorUnicoSQL(conexao,
                      QStringLiteral("select max(REFERENCIAL) from %1 where %2 = :IDENT").arg(registro.Tabela, registro.Ident),
                      {{QStringLiteral("IDENT"), geradorrelatorios::Marca(modulo)}});
    if (referencial.isNull())
        return QString();
    // For ZOC the mark only serves to find the register row; the debts carry that row's key.
    return modulo == QLatin1String("ZOC") ? referencial.toString() : geradorrelatorios::Marca(modulo);
}
