/*
 * Writes rows of test data for properties, debts, agreements and court executions straight into
 * the tables, without checking that the values agree with one another. Many methods take a key
 * from ProximaChave, write the row through Inserir and give the key back, and the caller hands it
 * to the next method: a carnê before its instalments, a debt before its details. Inscrever, Acordo
 * and CarneHonorarios chain the smaller methods into whole cases. The state shared is the
 * connection's name, and no transaction is begun or committed here, so that is the caller's part.
 */
#include "DadosTeste.h"

#include "Banco.h"
#include "FuncoesMatematicas.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>
#include <QTime>

namespace {

// 0 stands for "none" in the builder's arguments: a null of the column's
// kind.
QVariant dados_Chave(int valor)
{
    // The null keeps the type int, so the parameter is still bound as an integer. Empresa(80, ...,
    // 0, 90), for one, writes M059 null and M060 90. A column where 0 is a real value, such as a
    // status, must not go through here.
    return valor == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(valor);
}

// A date is bound as a timestamp at midnight; an invalid QDate, such as a default one, becomes a
// typed null instead of a bad timestamp.
QVariant dados_Data(const QDate &data)
{
    return data.isValid() ? QVariant(QDateTime(data, QTime(0, 0))) : QVariant(QMetaType::fromType<QDateTime>());
}

// Modules keep tables of the same shape under their own prefix: "iptu" with "PARCELAS" gives
// IPTU_PARCELAS. The module is put in upper case, the suffix is taken as written.
QString dados_Tabela(const QString &modulo, const QString &sufixo)
{
    return modulo.toUpper() + QLatin1Char('_') + sufixo;
}

// The instalment tables name their carnê column differently: MURV, in any case of letters, has
// REF_CARNE and the other modules REFERENCIAL_CARNE. Parcela would name a column the table lacks
// without this choice.
QString dados_ColunaCarne(const QString &modulo)
{
    return modulo.compare(QLatin1String("MURV"), Qt::CaseInsensitive) == 0 ? QStringLiteral("REF_CARNE")
                                                                           : QStringLiteral("REFERENCIAL_CARNE");
}

} // namespace

// Keeps the connection's name and touches no database yet, so a builder can be made before the
// tables it will write exist.
TDadosTeste::TDadosTeste(const QString &conexao)
    : FConexao(conexao)
{
}

// Builds one insert from the column list, the parameters named after the columns: ID_PESSOA and
// NOME_RAZAO give "insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO) values (:ID_PESSOA,
// :NOME_RAZAO)". A column may therefore stand once in the list. Columns left out take the table's
// default, or null without one.
void TDadosTeste::Inserir(const QString &tabela, const TColunas &colunas)
{
    QStringList nomes;
    QStringList parametros;
    // Both lists grow in the same pass, which keeps the nth name and the nth parameter together.
    for (const auto &[nome, valor] : colunas) {
        nomes.append(nome);
        parametros.append(QLatin1Char(':') + nome);
    }
    TConsulta consulta(FConexao);
    // Table and column names cannot be bound as parameters, so they go into the text; the values
    // are bound below and need no quoting, which lets a name with an apostrophe through as
    // written.
    consulta.Preparar(QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(tabela, nomes.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))));
    for (const auto &[nome, valor] : colunas)
        consulta.Vincular(nome, valor);
    consulta.Executar();
}

// The next key is the highest one stored plus 1: 7 after 6. It reserves nothing, so the row must
// be inserted before the same table is asked again, or both calls give the same number. Gaps left
// by deleted rows below the highest key are not filled.
int TDadosTeste::ProximaChave(const QString &tabela, const QString &coluna)
{
    TConsulta consulta(FConexao);
    consulta.Preparar(QStringLiteral("select max(%1) from %2").arg(coluna, tabela));
    // On an empty table max() is null, which toInt reads as 0, so the first key is 1.
    return consulta.ValorUnico().toInt() + 1;
}

// For statements without parameters, here the ones that create and alter tables.
void TDadosTeste::Executar(const QString &sql)
{
    // With false, Qt looks the connection up by name without opening it.
    ExecutarTexto(QSqlDatabase::database(FConexao, false), sql);
}

// Writes a person with a name and nothing more; an address is a separate row that Endereco adds
// with the key given back.
int TDadosTeste::Pessoa(const QString &nome)
{
    const int chave = ProximaChave(QStringLiteral("ROJ_PESSOA"), QStringLiteral("ID_PESSOA"));
    Inserir(QStringLiteral("ROJ_PESSOA"), {{QStringLiteral("ID_PESSOA"), chave},
                                           {QStringLiteral("NOME_RAZAO"), nome}});
    return chave;
}

// The address is marked as the principal one whatever the person already has, so a second call for
// the same person leaves two principal addresses. The municipality is its code in the reference
// list, such as 3550308 for São Paulo.
int TDadosTeste::Endereco(int pessoa, int municipio, const QString &logradouro, const QString &numero)
{
    const int chave = ProximaChave(QStringLiteral("ROJ_ENDERECO"), QStringLiteral("ID_ENDERECO"));
    Inserir(QStringLiteral("ROJ_ENDERECO"), {{QStringLiteral("ID_ENDERECO"), chave},
                                             {QStringLiteral("ID_PESSOA"), pessoa},
                                             {QStringLiteral("PRINCIPAL"), 1},
                                             {QStringLiteral("DS_LOGRADOURO"), logradouro},
                                             {QStringLiteral("NR_ENDERECO"), numero},
                                             {QStringLiteral("ID_MUNICIPIO"), municipio}});
    return chave;
}

// Owner and promissory buyer are persons' keys, 0 for none. I001 stores the owner as an integer
// but I011 stores the buyer as text: buyer 5 is written as "5", and a missing one as a null string
// rather than a null integer.
int TDadosTeste::Imovel(const QString &inscricao, int dono, int compromissario)
{
    const int chave = ProximaChave(QStringLiteral("DRYX_IMOVEIS"), QStringLiteral("REFERENCIAL"));
    Inserir(QStringLiteral("DRYX_IMOVEIS"),
            {{QStringLiteral("REFERENCIAL"), chave},
             {QStringLiteral("I000"), inscricao},
             {QStringLiteral("I001"), dados_Chave(dono)},
             {QStringLiteral("I011"), compromissario == 0 ? QVariant(QMetaType::fromType<QString>())
                                                          : QVariant(QString::number(compromissario))}});
    return chave;
}

// The key is the caller's, not ProximaChave's, so that a chain can be written in order: business
// 80 names 90 as its successor before 90 has a row. The key comes back unchanged, and a second
// business with the same one is not caught here.
int TDadosTeste::Empresa(int referencial, const QString &inscricao, int pessoa, int antecessora, int sucessora)
{
    Inserir(QStringLiteral("DRYX_MOBILIARIO"), {{QStringLiteral("REFERENCIAL"), referencial},
                                                {QStringLiteral("M000"), inscricao},
                                                {QStringLiteral("M001"), dados_Chave(pessoa)},
                                                {QStringLiteral("M059"), dados_Chave(antecessora)},
                                                {QStringLiteral("M060"), dados_Chave(sucessora)}});
    return referencial;
}

// Writes the carnê into its module's own table, so the key given back means something only
// together with the module: IPTU and BLQ can both have a carnê 1. Status goes in as it is, 0
// included, while data, debtor, kind and notice of 0 become null.
int TDadosTeste::Carne(const TCarneTeste &carne)
{
    const QString tabela = dados_Tabela(carne.Modulo, QStringLiteral("CARNES"));
    const int chave = ProximaChave(tabela, QStringLiteral("REFERENCIAL"));
    TColunas colunas{{QStringLiteral("REFERENCIAL"), chave},
                     {QStringLiteral("REFERENCIAL_DADOS"), dados_Chave(carne.Dados)},
                     {QStringLiteral("TRIBUTO"), carne.Tributo},
                     {QStringLiteral("COMPETENCIA"), carne.Competencia},
                     {QStringLiteral("STATUS"), carne.Status},
                     {QStringLiteral("DEVEDOR"), dados_Chave(carne.Devedor)},
                     {QStringLiteral("TIPO_CARNE"), dados_Chave(carne.TipoCarne)},
                     {QStringLiteral("AVISO"), dados_Chave(carne.Aviso)}};
    // The delivery date joins the list when there is one. Without it the column is not named at
    // all, so a carnê without a delivery date can go into a table that lacks DT_ENTREGA.
    if (carne.Entrega.isValid())
        colunas.append({QStringLiteral("DT_ENTREGA"), dados_Data(carne.Entrega)});
    Inserir(tabela, colunas);
    return chave;
}

// carne must be a key from Carne for the same module, since the row goes into that module's table.
// The canonical set gives number 0 to the single payment and 1 onwards to the instalments. The
// amount is rounded to cents, so 66.666 is stored as 66.67.
int TDadosTeste::Parcela(const QString &modulo, int carne, int numero, const QDate &vencimento, double valor,
                         int status)
{
    const QString tabela = dados_Tabela(modulo, QStringLiteral("PARCELAS"));
    const int chave = ProximaChave(tabela, QStringLiteral("REFERENCIAL"));
    Inserir(tabela, {{QStringLiteral("REFERENCIAL"), chave},
                     {dados_ColunaCarne(modulo), carne},
                     {QStringLiteral("PARCELA"), numero},
                     {QStringLiteral("VENCIMENTO"), dados_Data(vencimento)},
                     {QStringLiteral("VALOR"), RoundDec(valor, 2)},
                     {QStringLiteral("STATUS"), status}});
    return chave;
}

// One amount of the carnê by account. Nothing compares the movements with the instalments, so the
// caller keeps them in step: the canonical IPTU carnê has 200.00 of tax and 100.00 of fee against
// a single payment of 300.00.
void TDadosTeste::Movimento(const QString &modulo, int carne, int conta, double valor)
{
    Inserir(dados_Tabela(modulo, QStringLiteral("MOVIMENTOS")), {{QStringLiteral("REFERENCIAL_CARNE"), carne},
                                                                 {QStringLiteral("CONTA"), conta},
                                                                 {QStringLiteral("VALOR"), RoundDec(valor, 2)}});
}

// Writes the debt row alone. Its details come from Detalhe afterwards, or from Inscrever, which
// does both. D012 and D022 stay unset until Acordo fills them, and other columns can be changed
// later with AlterarDivida.
int TDadosTeste::Divida(const TDividaTeste &divida, double valorInicial)
{
    const int chave = ProximaChave(QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000"));
    // Rounded once so that D009 and D010 start out equal to the cent; the year likewise fills both
    // D004 and D028. A test that needs them to differ changes one afterwards.
    const double valor = RoundDec(valorInicial, 2);
    Inserir(QStringLiteral("KOLT_LDIVIDA"), {{QStringLiteral("D000"), chave},
                                             {QStringLiteral("D001"), divida.Modulo},
                                             {QStringLiteral("D004"), divida.Ano},
                                             {QStringLiteral("D009"), valor},
                                             {QStringLiteral("D010"), valor},
                                             {QStringLiteral("D011"), dados_Chave(divida.Devedor)},
                                             {QStringLiteral("D016"), divida.Ajuizamento},
                                             {QStringLiteral("D019"), divida.Inscricao},
                                             {QStringLiteral("D020"), divida.Tributo},
                                             {QStringLiteral("D028"), divida.Ano},
                                             {QStringLiteral("D029"), divida.Status},
                                             {QStringLiteral("D037"), QStringLiteral("001")},
                                             {QStringLiteral("D038"), divida.FracaoPaga},
                                             {QStringLiteral("D044"), QStringLiteral("S")},
                                             {QStringLiteral("ID_EXECUCAO"), dados_Chave(divida.Execucao)}});
    return chave;
}

// Ties a debt to one instalment of its origin. parcela is the instalment's key and numero its
// number within the carnê, two integers that are easily swapped. Tax and fee are rounded
// separately, and their sum is not compared with the debt's amount. The discount columns are left
// out; TotaisDesconto fills them.
void TDadosTeste::Detalhe(int divida, int parcela, int numero, const TParcelaOrigemTeste &origem, int status,
                          double saldoAditado)
{
    Inserir(QStringLiteral("KOLT_DETALHE"), {{QStringLiteral("REF_LDIVIDA"), divida},
                                             {QStringLiteral("REF_PARCELA"), parcela},
                                             {QStringLiteral("PARCELA"), numero},
                                             {QStringLiteral("VENCIMENTO"), dados_Data(origem.Vencimento)},
                                             {QStringLiteral("VALOR_IMPOSTO"), RoundDec(origem.Imposto, 2)},
                                             {QStringLiteral("VALOR_TAXA"), RoundDec(origem.Taxa, 2)},
                                             {QStringLiteral("STATUS"), status},
                                             {QStringLiteral("SALDO_ADITADO"), RoundDec(saldoAditado, 2)}});
}

int TDadosTeste::Desconto(int divida, int parcela, double porcentagem, double valor, const QDate &lancamento)
{
    const int chave = ProximaChave(QStringLiteral("KOLT_DETALHE_DESCONTO"), QStringLiteral("ID_DESCONTO"));
    Inserir(QStringLiteral("KOLT_DETALHE_DESCONTO"), {{QStringLiteral("ID_DESCONTO"), chave},
                                                      {QStringLiteral("REF_LDIVIDA"), divida},
                                                      {QStringLiteral("REF_PARCELA"), parcela},
                                                      {QStringLiteral("DT_LANCAMENTO"), dados_Data(lancamento)},
                                                      {QStringLiteral("ESTORNO"), QStringLiteral("N")},
                                                      {QStringLiteral("PORCENTAGEM"), porcentagem},
                                                      {QStringLiteral("VALOR"), RoundDec(valor, 2)}});
    return chave;
}

// Replaces the totals on the detail with those the caller worked out; it does not add up the
// discount rows. Three discounts of 10 % compound: 100 × 0.9 × 0.9 × 0.9 leaves 72.9, so the
// caller passes 27.1, not 30.
void TDadosTeste::TotaisDesconto(int divida, int parcela, double valor, double porcentagem)
{
    TConsulta consulta(FConexao);
    // Debt and instalment together find the detail, since one debt can hold several, so Detalhe
    // must have written that pair first.
    consulta.Preparar(QStringLiteral("update KOLT_DETALHE set DESCONTO = :DESCONTO, PORCENTAGEM = :PORCENTAGEM "
                                     "where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :PARCELA"));
    // A total of 0 is written as null, the mark of a detail with percentage discounts and no
    // discount in money.
    consulta.Vincular(QStringLiteral("DESCONTO"),
                      valor == 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(RoundDec(valor, 2)));
    consulta.Vincular(QStringLiteral("PORCENTAGEM"), porcentagem);
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Vincular(QStringLiteral("PARCELA"), parcela);
    consulta.ExecutarUmaLinha();
}

// Builds a debt together with the carnê it came from: the carnê, an instalment for each origin,
// the debt with their sum, then a detail for each instalment. Origins of 100.00 and 100.00 give
// instalments 1 and 2, a debt of 200.00 and two details. An empty list still writes a carnê and a
// debt, of 0.00. The keys written come back in the order of the origins.
TInscricaoTeste TDadosTeste::Inscrever(const TDividaTeste &divida, const QList<TParcelaOrigemTeste> &origens)
{
    TCarneTeste carne;
    carne.Modulo = divida.Modulo;
    carne.Tributo = divida.Tributo;
    carne.Competencia = divida.Ano;
    carne.Status = 8;
    carne.Devedor = divida.Devedor;
    TInscricaoTeste inscricao;
    // The instalments need this key, so the carnê goes first. It is written in the debt's own
    // module, with the debt's tribute, year and debtor.
    inscricao.Carne = Carne(carne);
    double total = 0;
    for (int i = 0; i < origens.size(); ++i) {
        // Rounded before it is added, so the debt equals the sum of the instalments as stored:
        // three origins of 0.333 give 0.33 each and a debt of 0.99, where rounding at the end
        // would give 1.00.
        const double valor = RoundDec(origens[i].Imposto + origens[i].Taxa, 2);
        inscricao.Parcelas.append(Parcela(divida.Modulo, inscricao.Carne, i + 1, origens[i].Vencimento, valor, 11));
        total += valor;
    }
    // The total is known only after the loop above, and the details below need the debt's key, so
    // the debt is written between the two loops.
    inscricao.Divida = Divida(divida, total);
    for (int i = 0; i < origens.size(); ++i)
        Detalhe(inscricao.Divida, inscricao.Parcelas[i], i + 1, origens[i]);
    return inscricao;
}

// For states the other methods do not build, such as D038 of a settled debt or the manual
// cancellation mark. The column's name goes into the text and must be a literal of the test; the
// value is bound as given, without rounding, and 0 stays 0 instead of turning into null.
void TDadosTeste::AlterarDivida(int divida, const QString &coluna, const QVariant &valor)
{
    TConsulta consulta(FConexao);
    consulta.Preparar(QStringLiteral("update KOLT_LDIVIDA set %1 = :VALOR where D000 = :DIVIDA").arg(coluna));
    consulta.Vincular(QStringLiteral("VALOR"), valor);
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.ExecutarUmaLinha();
}

// Writes an agreement as a KOLT carnê with its instalments, then marks the debts as part of it.
// The two statuses are independent, so one method builds different states: the canonical set
// passes 2 and 1 for an active agreement, 6 and 0 for a cancelled one. The debts must already
// exist. Their amounts are not compared with the instalments, and the carnê's key serves as the
// agreement's number.
TAcordoTeste TDadosTeste::Acordo(const QList<int> &dividas, const QList<double> &parcelas, int statusCarne,
                                 int statusDividas, const QDate &data, double valorQuitado)
{
    TCarneTeste carne;
    carne.Modulo = QStringLiteral("KOLT");
    // The carnê refers to the first debt of the list. An empty list gives 0 here, which Carne
    // writes as null.
    carne.Dados = dividas.value(0);
    carne.Competencia = QString::number(data.year());
    carne.Status = statusCarne;
    TAcordoTeste escrito;
    escrito.Carne = Carne(carne);
    const int acordo = escrito.Carne;
    // Instalments fall due monthly, the first one month after the agreement: 2022-02-01 gives
    // 2022-03-01, 2022-04-01 and so on. Counting from the agreement's date and not from the
    // previous instalment keeps the day after a short month: January 31 gives February 28, then
    // March 31.
    for (int i = 0; i < parcelas.size(); ++i)
        escrito.Parcelas.append(Parcela(QStringLiteral("KOLT"), acordo, i + 1, data.addMonths(i + 1), parcelas[i], 0));
    // Every debt gets the agreement's key, date and status, and a history row of its own, also
    // when the agreement is meant as cancelled. The debt therefore still points to the agreement
    // afterwards; the canonical set clears D012 itself for the cancelled one.
    for (const int divida : dividas) {
        TConsulta consulta(FConexao);
        consulta.Preparar(QStringLiteral("update KOLT_LDIVIDA set D012 = :ACORDO, D022 = :DATA, D029 = :STATUS "
                                         "where D000 = :DIVIDA"));
        consulta.Vincular(QStringLiteral("ACORDO"), acordo);
        consulta.Vincular(QStringLiteral("DATA"), dados_Data(data));
        consulta.Vincular(QStringLiteral("STATUS"), statusDividas);
        consulta.Vincular(QStringLiteral("DIVIDA"), divida);
        consulta.ExecutarUmaLinha();
        // The same paid amount goes to the history of all the debts in the list; a test that needs
        // different ones calls HistoricoAcordo itself.
        HistoricoAcordo(acordo, divida, data, valorQuitado);
    }
    return escrito;
}

void TDadosTeste::HistoricoAcordo(int acordo, int divida, const QDate &data, double valorQuitado)
{
    Inserir(QStringLiteral("KOLT_ACORDOS_HISTORICO"), {{QStringLiteral("REF_ACORDO"), acordo},
                                                       {QStringLiteral("REF_DIVIDA"), divida},
                                                       {QStringLiteral("DATA"), dados_Data(data)},
                                                       {QStringLiteral("VALOR_QUITADO"), RoundDec(valorQuitado, 2)}});
}

// Adds the fee carnê of an agreement: a second KOLT carnê with one instalment, linked from the
// agreement by HONO. acordo is the carnê key that Acordo gave, and that carnê must be written
// already, since it is read first and updated last. Calling it again for the same agreement writes
// another fee carnê and points HONO at the new one.
int TDadosTeste::CarneHonorarios(int acordo, double valor, const QDate &vencimento)
{
    TConsulta dados(FConexao);
    dados.Preparar(QStringLiteral("select REFERENCIAL_DADOS from KOLT_CARNES where REFERENCIAL = :ACORDO"));
    dados.Vincular(QStringLiteral("ACORDO"), acordo);
    TCarneTeste carne;
    carne.Modulo = QStringLiteral("KOLT");
    // The fee carnê refers to the same data as the agreement's. A null there reads as 0, and Carne
    // turns it back into null.
    carne.Dados = dados.ValorUnico().toInt();
    carne.Competencia = QString::number(vencimento.year());
    carne.Status = 0;
    const int honorarios = Carne(carne);
    Parcela(QStringLiteral("KOLT"), honorarios, 1, vencimento, valor, 0);
    // The link can be written once the fee carnê has its key, hence an update of the agreement
    // after both inserts.
    TConsulta hono(FConexao);
    hono.Preparar(QStringLiteral("update KOLT_CARNES set HONO = :HONO where REFERENCIAL = :ACORDO"));
    hono.Vincular(QStringLiteral("HONO"), honorarios);
    hono.Vincular(QStringLiteral("ACORDO"), acordo);
    hono.ExecutarUmaLinha();
    return honorarios;
}

// The party's number within the execution is the caller's, so a test with several parties numbers
// them itself. The row is marked as using the person's principal address, which is the mark
// Endereco gives.
void TDadosTeste::ParteProcesso(int execucao, int parte, int pessoa, int tipo)
{
    Inserir(QStringLiteral("KOLT_PARTES_PROCESSO"), {{QStringLiteral("ID_EXECUCAO"), execucao},
                                                     {QStringLiteral("ID_PARTE"), parte},
                                                     {QStringLiteral("ID_PESSOA"), pessoa},
                                                     {QStringLiteral("TP_PESSOA"), tipo},
                                                     {QStringLiteral("END_PRINCIPAL"), 1}});
}

// The active flag is stored as the letters "S" and "N". The user goes in as given: 0 is written as
// 0, not as null.
int TDadosTeste::Procurador(const QString &nome, int usuario, bool ativo)
{
    const int chave = ProximaChave(QStringLiteral("KOLT_PROCURADORES"), QStringLiteral("ID_PROCURADOR"));
    Inserir(QStringLiteral("KOLT_PROCURADORES"), {{QStringLiteral("ID_PROCURADOR"), chave},
                                                  {QStringLiteral("NOME"), nome},
                                                  {QStringLiteral("ATIVO"), ativo ? QStringLiteral("S") : QStringLiteral("N")},
                                                  {QStringLiteral("ID_USUARIO"), usuario}});
    return chave;
}

// Writes a petition together with the batch and the model it needs, new ones on each call, so two
// petitions made here never share a batch. Only the petition's key comes back; the other two are
// read from its row. layout is the report the model prints with.
int TDadosTeste::Peticao(int execucao, int situacaoLote, int layout)
{
    const int lote = ProximaChave(QStringLiteral("KOLT_PETICAO_LOTE"), QStringLiteral("ID_PETICAO_LOTE"));
    Inserir(QStringLiteral("KOLT_PETICAO_LOTE"), {{QStringLiteral("ID_PETICAO_LOTE"), lote},
                                                  {QStringLiteral("DT_ABERTURA"), dados_Data(QDate(2024, 5, 2))},
                                                  {QStringLiteral("ST_PETICAO_LOTE"), situacaoLote},
                                                  {QStringLiteral("DS_PETICAO_LOTE"), QStringLiteral("Lote %1").arg(lote)}});
    // The descriptions carry the row's own key, "Lote 3" or "Modelo 3", so that rows from several
    // calls can be told apart by their text.
    const int modelo = ProximaChave(QStringLiteral("KOLT_PETICAO_MODELO"), QStringLiteral("ID_PETICAO_MODELO"));
    Inserir(QStringLiteral("KOLT_PETICAO_MODELO"), {{QStringLiteral("ID_PETICAO_MODELO"), modelo},
                                                    {QStringLiteral("ID_RELATORIO"), layout},
                                                    {QStringLiteral("DS_MODELO"), QStringLiteral("Modelo %1").arg(modelo)},
                                                    {QStringLiteral("STATUS"), 1}});
    const int peticao = ProximaChave(QStringLiteral("KOLT_PETICAO"), QStringLiteral("ID_PETICAO"));
    Inserir(QStringLiteral("KOLT_PETICAO"), {{QStringLiteral("ID_PETICAO"), peticao},
                                             {QStringLiteral("ID_PETICAO_LOTE"), lote},
                                             {QStringLiteral("ID_EXECUCAO"), execucao},
                                             {QStringLiteral("ID_PETICAO_MODELO"), modelo}});
    return peticao;
}

// The process number and its year go into separate columns, and the year is not taken from the
// number: "0001234-56.2022.8.19.0001" needs 2022 passed beside it. Debts join the execution from
// their side, through ID_EXECUCAO, so the execution is written first.
int TDadosTeste::Execucao(int status, const QString &processo, int ano)
{
    const int chave = ProximaChave(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
    Inserir(QStringLiteral("KOLT_EXECUCAO"), {{QStringLiteral("ID_EXECUCAO"), chave},
                                              {QStringLiteral("STATUS"), status},
                                              {QStringLiteral("PR_EXECUCAO"), processo},
                                              {QStringLiteral("PR_EXECUCAO_ANO"), ano}});
    return chave;
}

// The counterpart of AlterarDivida for executions, with the same rules: a literal column name in
// the text, and a bound value written as given.
void TDadosTeste::AlterarExecucao(int execucao, const QString &coluna, const QVariant &valor)
{
    TConsulta consulta(FConexao);
    consulta.Preparar(QStringLiteral("update KOLT_EXECUCAO set %1 = :VALOR where ID_EXECUCAO = :ID").arg(coluna));
    consulta.Vincular(QStringLiteral("VALOR"), valor);
    consulta.Vincular(QStringLiteral("ID"), execucao);
    consulta.ExecutarUmaLinha();
}

// Makes a batch and moves the execution into it. The batch row comes first because its key goes
// into the execution's ID_LOTE; a second call makes another batch and replaces the link.
int TDadosTeste::LoteDoProcesso(int execucao)
{
    const int chave = ProximaChave(QStringLiteral("ZEQ_LOTE"), QStringLiteral("ID_LOTE"));
    Inserir(QStringLiteral("ZEQ_LOTE"), {{QStringLiteral("ID_LOTE"), chave},
                                         {QStringLiteral("MODULO"), QStringLiteral("KOLT")},
                                         {QStringLiteral("STATUS"), 1},
                                         {QStringLiteral("DESCRICAO"), QStringLiteral("Lote %1").arg(chave)}});
    AlterarExecucao(execucao, QStringLiteral("ID_LOTE"), chave);
    return chave;
}

int TDadosTeste::ItemLote(int lote, int divida, int grupo)
{
    // The key comes from the table's generator, as the program's own
    // items take theirs.
    Inserir(QStringLiteral("ZEQ_LOTE_INSCRICOES"), {{QStringLiteral("ID_LOTE"), lote},
                                                    {QStringLiteral("MODULO"), QStringLiteral("KOLT")},
                                                    {QStringLiteral("ID_DIVIDA"), divida},
                                                    {QStringLiteral("INSCRITO"), QStringLiteral("S")},
                                                    {QStringLiteral("CRITICADO"), QStringLiteral("S")},
                                                    {QStringLiteral("ID_AGRUPA_CONTRIBUINTE"), grupo}});
    // ProximaChave is the highest key plus 1, so taking 1 off gives the highest key, which is the
    // row just inserted while the generator counts upwards and nothing else writes to the table in
    // between.
    return ProximaChave(QStringLiteral("ZEQ_LOTE_INSCRICOES"), QStringLiteral("ID_LOTE_ITENS")) - 1;
}

// Writes an event of an execution, with a filing record of its own when peticionado is set. The
// event's date is fixed at 2024-01-10, so tests that sort or filter by date cannot tell these
// events apart.
int TDadosTeste::EventoProcesso(int execucao, int tipo, int origem, int estado, bool peticionado)
{
    // Starts as a typed null, which is what an event without a filing stores.
    QVariant peticao = dados_Chave(0);
    if (peticionado) {
        const int id = ProximaChave(QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("ID_PETICIONAMENTO"));
        Inserir(QStringLiteral("KOLT_PETICIONAMENTO"), {{QStringLiteral("ID_PETICIONAMENTO"), id},
                                                        {QStringLiteral("ID_EXECUCAO"), execucao},
                                                        {QStringLiteral("ST_PETICIONAMENTO"), 1},
                                                        {QStringLiteral("ST_ENVIO"), 1}});
        // The filing had to be inserted first: the event below stores this key.
        peticao = id;
    }
    Inserir(QStringLiteral("KOLT_EVENTOS"), {{QStringLiteral("TP_EVENTO"), tipo},
                                             {QStringLiteral("ID_ORIGEM"), origem},
                                             {QStringLiteral("ID_PETICIONAMENTO"), peticao},
                                             {QStringLiteral("ID_EXECUCAO"), execucao},
                                             {QStringLiteral("DT_EVENTO"), dados_Data(QDate(2024, 1, 10))},
                                             {QStringLiteral("ST_EVENTO"), estado}});
    // The insert leaves ID_EVENTO to the table, so the key is read back as the highest one, as in
    // ItemLote.
    return ProximaChave(QStringLiteral("KOLT_EVENTOS"), QStringLiteral("ID_EVENTO")) - 1;
}

// possuiValor decides how a cost is worked out later: "Q" multiplies this value by the step's
// quantity, "A" takes this value as it is, "S" has none. A motive without value passes 0 for both
// value and account, stored as 0 and as null.
int TDadosTeste::MotivoTramitacao(const QString &descricao, const QString &possuiValor, double valor, int conta)
{
    const int chave = ProximaChave(QStringLiteral("KOLT_MOTIVO_TRAMITACOES"), QStringLiteral("ID_MOTIVO_TRAMITACAO"));
    Inserir(QStringLiteral("KOLT_MOTIVO_TRAMITACOES"), {{QStringLiteral("ID_MOTIVO_TRAMITACAO"), chave},
                                                        {QStringLiteral("DESCRICAO"), descricao},
                                                        {QStringLiteral("POSSUI_VALOR"), possuiValor},
                                                        {QStringLiteral("VALOR"), valor},
                                                        {QStringLiteral("ID_CONTA"), dados_Chave(conta)}});
    return chave;
}

// For a motive of kind "Q", valor is the quantity and not money: 4 with a motive of 2.50 stands
// for costs of 10.00. That product is not computed here, and the number is stored unrounded. The
// step starts with nothing paid.
int TDadosTeste::Tramitacao(int execucao, int motivo, double valor, const QDate &data)
{
    const int chave = ProximaChave(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), QStringLiteral("ID_TRAMITACAO"));
    Inserir(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), {{QStringLiteral("ID_TRAMITACAO"), chave},
                                                         {QStringLiteral("ID_EXECUCAO"), execucao},
                                                         {QStringLiteral("ID_MOTIVO_TRAMITACAO"), motivo},
                                                         {QStringLiteral("DT_LANCAMENTO"), dados_Data(data)},
                                                         {QStringLiteral("VALOR"), valor},
                                                         {QStringLiteral("FRACAO_PAGA"), 0.0}});
    return chave;
}

// Writes the head of a guide; what it charges is added by DetalheGuia with the key given back. The
// amount is the caller's and is not summed from the details, so both have to be passed in
// agreement.
int TDadosTeste::Guia(const QString &modulo, const QDate &vencimento, double valor, int status)
{
    const int chave = ProximaChave(QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
    Inserir(QStringLiteral("ZEQ_LOTE_PARCELAS"), {{QStringLiteral("REFERENCIAL"), chave},
                                                  {QStringLiteral("VENCIMENTO"), dados_Data(vencimento)},
                                                  {QStringLiteral("VALOR"), RoundDec(valor, 2)},
                                                  {QStringLiteral("STATUS"), status},
                                                  {QStringLiteral("MODULO"), modulo}});
    return chave;
}

// tipo says which table origem points into: 1 for a debt's key, 0 for the key of an agreement's
// instalment. Nothing checks the pair, and since both are small integers a wrong kind can silently
// point to another existing row.
int TDadosTeste::DetalheGuia(int guia, int tipo, int origem, const QString &modulo, double valor)
{
    const int chave = ProximaChave(QStringLiteral("ZEQ_LOTE_PARCELAS_DET"), QStringLiteral("REFERENCIAL"));
    Inserir(QStringLiteral("ZEQ_LOTE_PARCELAS_DET"), {{QStringLiteral("REFERENCIAL"), chave},
                                                      {QStringLiteral("REF_LOTE"), guia},
                                                      {QStringLiteral("TIPO"), tipo},
                                                      {QStringLiteral("REF_ORIGEM"), origem},
                                                      {QStringLiteral("MODULO"), modulo},
                                                      {QStringLiteral("VALOR"), RoundDec(valor, 2)}});
    return chave;
}

// Records a payment without touching the instalment, whose status the caller passes to Parcela. An
// instalment may have several: the canonical one of 100.00 is paid by 60.00 and 40.00 on
// consecutive days.
int TDadosTeste::MovimentoBancario(const QString &modulo, int parcela, const QDate &data, double valor)
{
    const int chave = ProximaChave(QStringLiteral("FYQ_MOVIMENTOS"), QStringLiteral("REF_MOVIMENTO"));
    Inserir(QStringLiteral("FYQ_MOVIMENTOS"), {{QStringLiteral("REF_MOVIMENTO"), chave},
                                               {QStringLiteral("MODULO"), modulo},
                                               {QStringLiteral("REF_PARCELA"), parcela},
                                               {QStringLiteral("DATA_PAGTO"), dados_Data(data)},
                                               {QStringLiteral("VALOR_PAGO"), RoundDec(valor, 2)},
                                               {QStringLiteral("STATUS"), 0}});
    return chave;
}

// A rule is a starting date and a key. It says nothing about amounts until ExpressaoRegra adds
// rows to it, and a tribute refers to it by that key, so it is made before both.
int TDadosTeste::Regra(const QDate &inicio)
{
    const int chave = ProximaChave(QStringLiteral("ZEQ_REGRAS"), QStringLiteral("REFERENCIAL"));
    Inserir(QStringLiteral("ZEQ_REGRAS"), {{QStringLiteral("REFERENCIAL"), chave},
                                           {QStringLiteral("INICIO"), dados_Data(inicio)}});
    return chave;
}

// Adds one expression to a rule, for a range with both ends written as given. In the canonical set
// 1 to 30 days late gives VALOR * 0.02 and 31 to 99999 gives VALOR * 0.10, so on 100.00 the fine
// goes from 2.00 on day 30 to 10.00 on day 31. Gaps and overlaps between ranges are the caller's
// to avoid.
void TDadosTeste::ExpressaoRegra(int regra, int ordem, const QString &id, int tipo, int faixaInicio, int faixaFim,
                                 const QString &expressao)
{
    Inserir(QStringLiteral("ZEQ_REGRAS_EXPRESSOES"), {{QStringLiteral("REF_REGRA"), regra},
                                                      {QStringLiteral("ORDEM"), ordem},
                                                      {QStringLiteral("ID"), id},
                                                      {QStringLiteral("TIPO"), tipo},
                                                      {QStringLiteral("FAIXA_INI"), faixaInicio},
                                                      {QStringLiteral("FAIXA_FIM"), faixaFim},
                                                      {QStringLiteral("EXPRESSAO"), expressao}});
}

// The code is text and the caller's choice, so "00" keeps its zeros and is a real code, while a
// rule of 0 means none and becomes null.
void TDadosTeste::Tributo(const QString &codigo, const QString &modulo, const QString &descricao, int regra)
{
    Inserir(QStringLiteral("ZEQ_TRIBUTOS"), {{QStringLiteral("TRIBUTO"), codigo},
                                             {QStringLiteral("MODULO"), modulo},
                                             {QStringLiteral("DESCRICAO"), descricao},
                                             {QStringLiteral("REF_REGRA"), dados_Chave(regra)}});
}

// Defines the unit by its abbreviation, which is also what ValorUnidadeFiscal refers to; the
// values themselves are separate rows.
void TDadosTeste::UnidadeFiscal(const QString &sigla, const QString &descricao, int tipo)
{
    Inserir(QStringLiteral("UVE_UNI_FISCAL"), {{QStringLiteral("SIGLA"), sigla},
                                               {QStringLiteral("DESCRICAO"), descricao},
                                               {QStringLiteral("TIPO"), tipo}});
}

// One value of the unit from a date on. It is not rounded, since a rate may need more than two
// decimals. For a kind that is summed over a period, 1.0 from January and 2.0 from February make
// 3.0 over both months.
void TDadosTeste::ValorUnidadeFiscal(const QString &sigla, const QDate &vigencia, double valor)
{
    Inserir(QStringLiteral("UVE_VALOR_UF"), {{QStringLiteral("SIGLA"), sigla},
                                             {QStringLiteral("VIGENCIA"), dados_Data(vigencia)},
                                             {QStringLiteral("VALOR"), valor}});
}

// The sizes together set how much a book holds: 60 lines a page and 4 a record make room for 15
// records, and 200 such pages for 3000. modelo is the model's number, separate from the key given
// back.
int TDadosTeste::ModeloLivro(int modelo, int linhasPagina, int linhasRegistro, int paginas)
{
    const int chave = ProximaChave(QStringLiteral("KOLT_MODELO_LIVROS"), QStringLiteral("REFERENCIAL"));
    Inserir(QStringLiteral("KOLT_MODELO_LIVROS"), {{QStringLiteral("REFERENCIAL"), chave},
                                                   {QStringLiteral("MODELO"), modelo},
                                                   {QStringLiteral("LINHAS_PAG"), linhasPagina},
                                                   {QStringLiteral("LINHAS_REG"), linhasRegistro},
                                                   {QStringLiteral("PAGINAS"), paginas},
                                                   {QStringLiteral("STATUS"), QStringLiteral("A")}});
    return chave;
}

// Adds to the fines table the columns that MultaValorada writes and CriarTabelaMultas does not
// create. Call it after the one and before the other, and once per database, since adding a column
// that exists fails.
void TDadosTeste::ColunasValorMultas()
{
    for (const char *coluna : {"VALOR_UFIR integer", "FRACAO_PAGA double precision", "VL_REFERENCIA_MULTA double precision",
                               "ID_ENQUADRAMENTO integer"})
        Executar(QStringLiteral("alter table WEXL_MULTAS add %1").arg(QLatin1String(coluna)));
}

// A fine valued by units and a reference amount instead of VALOR, which stays null. It needs the
// columns of ColunasValorMultas. The moment of the offence is bound with its time of day, where
// Multa stores midnight. The plate is the same for all of them, so tests tell these fines apart by
// renavam or key.
int TDadosTeste::MultaValorada(int pessoa, const QString &renavam, const QDateTime &infracao, int valorUfir,
                               double fracaoPaga, double referencia)
{
    const int chave = ProximaChave(QStringLiteral("WEXL_MULTAS"), QStringLiteral("ID_MULTA"));
    Inserir(QStringLiteral("WEXL_MULTAS"), {{QStringLiteral("ID_MULTA"), chave},
                                            {QStringLiteral("ID_PESSOA"), dados_Chave(pessoa)},
                                            {QStringLiteral("PLACA_VEICULO"), QStringLiteral("ABC1234")},
                                            {QStringLiteral("RENAVAM"), renavam},
                                            {QStringLiteral("DT_INFRACAO"), infracao},
                                            {QStringLiteral("VALOR_UFIR"), valorUfir},
                                            {QStringLiteral("FRACAO_PAGA"), fracaoPaga},
                                            {QStringLiteral("VL_REFERENCIA_MULTA"), referencia},
                                            {QStringLiteral("ST_MULTA"), 0}});
    return chave;
}

// Blocks a person for the purposes in finalidades, written as the number given. The key is not
// handed back; tests find the row by the person.
void TDadosTeste::BloquearPessoa(int pessoa, int finalidades)
{
    const int chave = ProximaChave(QStringLiteral("KOLT_LISTA_BLOQUEIO"), QStringLiteral("ID_LISTA_BLOQUEIO"));
    Inserir(QStringLiteral("KOLT_LISTA_BLOQUEIO"), {{QStringLiteral("ID_LISTA_BLOQUEIO"), chave},
                                                    {QStringLiteral("ID_PESSOA"), pessoa},
                                                    {QStringLiteral("ST_BLOQUEIO"), 0},
                                                    {QStringLiteral("TP_BLOQUEIO"), finalidades}});
}

// The section is known by table and number together, both the caller's. CampoNaSecao places fields
// by that same number and does not check that the section exists.
void TDadosTeste::SecaoDicionario(const QString &tabela, int secao, const QString &nome)
{
    Inserir(QStringLiteral("UVE_SECOES_CADASTROS"),
            {{QStringLiteral("TABELA"), tabela}, {QStringLiteral("SECAO"), secao}, {QStringLiteral("NOME"), nome}});
}

// Makes sure the dictionary knows the field, then places it in the section, so it works both for
// fields already described and for new ones. Calling it again for the same field moves it instead
// of adding a second entry.
void TDadosTeste::CampoNaSecao(const QString &tabela, const QString &campo, const QString &descricao,
                               const QString &tipo, int secao, int topo, int esquerda, int largura)
{
    TConsulta existe(FConexao);
    existe.Preparar(QStringLiteral("select count(*) from UVE_DICIONARIO_DADOS where TABELA = :TABELA and NOME_CAMPO = :CAMPO"));
    existe.Vincular(QStringLiteral("TABELA"), tabela);
    existe.Vincular(QStringLiteral("CAMPO"), campo);
    // A field already in the dictionary keeps its own description and type; the ones passed here
    // count for a new entry alone.
    if (existe.ValorUnico().toInt() == 0)
        Inserir(QStringLiteral("UVE_DICIONARIO_DADOS"), {{QStringLiteral("TABELA"), tabela},
                                                         {QStringLiteral("NOME_CAMPO"), campo},
                                                         {QStringLiteral("MODULO"), QStringLiteral("KOLT")},
                                                         {QStringLiteral("DESCRICAO_CAMPO"), descricao},
                                                         {QStringLiteral("TIPO"), tipo},
                                                         {QStringLiteral("TIPO_DADO"), 0},
                                                         {QStringLiteral("TAMANHO"), 10},
                                                         {QStringLiteral("DECIMAIS"), 0},
                                                         {QStringLiteral("APRESENTACAO"), 90},
                                                         {QStringLiteral("OBRIGATORIO"), QStringLiteral("N")},
                                                         {QStringLiteral("EXPORTAVEL"), QStringLiteral("S")}});
    // Runs in both cases, because the insert above leaves the position out. The height is the same
    // for all fields placed this way.
    TConsulta lugar(FConexao);
    lugar.Preparar(QStringLiteral("update UVE_DICIONARIO_DADOS set SECAO = :SECAO, TOPO = :TOPO, ESQUERDA = :ESQUERDA, "
                                  "LARGURA = :LARGURA, ALTURA = 21 where TABELA = :TABELA and NOME_CAMPO = :CAMPO"));
    lugar.Vincular(QStringLiteral("SECAO"), secao);
    lugar.Vincular(QStringLiteral("TOPO"), topo);
    lugar.Vincular(QStringLiteral("ESQUERDA"), esquerda);
    lugar.Vincular(QStringLiteral("LARGURA"), largura);
    lugar.Vincular(QStringLiteral("TABELA"), tabela);
    lugar.Vincular(QStringLiteral("CAMPO"), campo);
    lugar.Executar();
}

// Writes a formula as a head and one item, which assigns the expression to the result: "MULTA"
// with "VALOR * 0.02" makes 2.00 of a VALOR of 100.00. The code follows the highest one stored, so
// formulas already in the table shift the codes that tests get; take the one given back.
int TDadosTeste::Formula(const QString &modulo, const QString &nome, int tipo, const QString &resultado,
                         const QString &expressao, const QString &tabela)
{
    const int codigo = ProximaChave(QStringLiteral("UVE_FORMULAS_DE_CALCULO"), QStringLiteral("CODIGO"));
    Inserir(QStringLiteral("UVE_FORMULAS_DE_CALCULO"), {{QStringLiteral("CODIGO"), codigo},
                                                        {QStringLiteral("MODULO"), modulo},
                                                        {QStringLiteral("NOME"), nome},
                                                        {QStringLiteral("TIPO"), tipo},
                                                        {QStringLiteral("TABELA"), TextoOuNulo(tabela)},
                                                        {QStringLiteral("ATIVO"), 1}});
    // The item has a key of its own, numbered across all formulas, and refers to the head by its
    // code. ORDEM 1 makes it the formula's first step.
    const int item = ProximaChave(QStringLiteral("UVE_FORMULA"), QStringLiteral("REF_FORMULA_ITEM"));
    Inserir(QStringLiteral("UVE_FORMULA"), {{QStringLiteral("REF_FORMULA_ITEM"), item},
                                            {QStringLiteral("CODIGO"), codigo},
                                            {QStringLiteral("ORDEM"), 1},
                                            {QStringLiteral("RESULTADO"), resultado},
                                            {QStringLiteral("EXPRESSAO"), expressao}});
    return codigo;
}

// Creates the sequence without any number in it. Numero fills it, and Convenio names it, so both
// need this key.
int TDadosTeste::Sequencia(const QString &descricao)
{
    const int chave = ProximaChave(QStringLiteral("ZEQ_SEQUENCIA"), QStringLiteral("SEQUENCIA"));
    Inserir(QStringLiteral("ZEQ_SEQUENCIA"), {{QStringLiteral("SEQUENCIA"), chave},
                                              {QStringLiteral("DS_SEQUENCIA"), descricao}});
    return chave;
}

// Gives a number of the sequence to an instalment. The number is the caller's and no counter
// moves, so the next call has to pass a new one. The module goes along because instalment keys
// repeat between modules.
void TDadosTeste::Numero(int sequencia, int numero, const QString &modulo, int parcela)
{
    Inserir(QStringLiteral("ZEQ_NUMERO"), {{QStringLiteral("SEQUENCIA"), sequencia},
                                           {QStringLiteral("NUMERO"), numero},
                                           {QStringLiteral("MODULO"), modulo},
                                           {QStringLiteral("REF_PARCELA"), parcela}});
}

// Joins a bank, by its key, to the sequence its numbers come from. The covenant's own number is
// text and may carry leading zeros.
int TDadosTeste::Convenio(const QString &descricao, int banco, const QString &convenio, int sequencia)
{
    const int chave = ProximaChave(QStringLiteral("FYQ_CONVENIOS"), QStringLiteral("REFERENCIAL"));
    Inserir(QStringLiteral("FYQ_CONVENIOS"), {{QStringLiteral("REFERENCIAL"), chave},
                                              {QStringLiteral("DESCRICAO"), descricao},
                                              {QStringLiteral("REF_BANCO"), banco},
                                              {QStringLiteral("CONVENIO"), convenio},
                                              {QStringLiteral("SEQUENCIA"), sequencia}});
    return chave;
}

// Creates the fines table and the tables that describe the vehicles, which a new database does not
// have. It must run before Multa or MultaValorada, which look for the highest key in the table,
// and once per database, since creating an existing table fails. The columns for fines valued by
// units come from ColunasValorMultas.
void TDadosTeste::CriarTabelaMultas()
{
    Executar(QStringLiteral("create table WEXL_MULTAS (ID_MULTA integer not null primary key, ID_PESSOA integer, "
                            "PLACA_VEICULO varchar(10), RENAVAM varchar(20), DT_INFRACAO timestamp, "
                            "DT_VENCIMENTO timestamp, VALOR double precision, ST_MULTA integer, SERIE varchar(10), "
                            "FAIXA integer, NR_NOTIFICACAO varchar(20), ID_MUNICIPIO integer, ID_MARCA integer, "
                            "ID_MODELO integer, ID_COR integer, ID_ESPECIE integer, ID_TIPO_VEICULO integer, "
                            "ID_CATEGORIA integer)"));
    // The vehicles' descriptions the fines module keeps.
    for (const char *tabela : {"MARCA", "MODELO", "COR", "ESPECIE", "TIPO_VEICULO", "CATEGORIA"}) {
        const QString nome = QString::fromLatin1(tabela);
        // The table's name is the plural and its key the singular: COR gives WEXL_CORES with
        // ID_COR, TIPO_VEICULO gives WEXL_TIPOS_VEICULOS, and the rest take an S, as WEXL_MARCAS.
        // The keys then match the columns of the same name in WEXL_MULTAS.
        const QString plural = nome == QLatin1String("COR") ? QStringLiteral("CORES")
                               : nome == QLatin1String("TIPO_VEICULO") ? QStringLiteral("TIPOS_VEICULOS")
                                                                       : nome + QLatin1Char('S');
        Executar(QStringLiteral("create table WEXL_%1 (ID_%2 integer not null primary key, DESCRICAO varchar(30))")
                     .arg(plural, nome));
    }
}

// A fine with its amount in money. The due date and the vehicle's descriptions stay null, and a
// pessoa of 0 leaves the fine without a person.
int TDadosTeste::Multa(int pessoa, const QString &placa, const QDate &infracao, double valor)
{
    const int chave = ProximaChave(QStringLiteral("WEXL_MULTAS"), QStringLiteral("ID_MULTA"));
    Inserir(QStringLiteral("WEXL_MULTAS"), {{QStringLiteral("ID_MULTA"), chave},
                                            {QStringLiteral("ID_PESSOA"), dados_Chave(pessoa)},
                                            {QStringLiteral("PLACA_VEICULO"), placa},
                                            {QStringLiteral("DT_INFRACAO"), dados_Data(infracao)},
                                            {QStringLiteral("VALOR"), RoundDec(valor, 2)},
                                            {QStringLiteral("ST_MULTA"), 0}});
    return chave;
}
