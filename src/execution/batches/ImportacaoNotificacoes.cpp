/*
 * Finds the debts notified in a year's notice batches and puts the chosen ones into an execution
 * batch. Two query builders hold the SQL for batches and debts; each serves a reader that returns
 * a list and a Preparar method that sets up a dataset, so both apply the same conditions. Importar
 * takes rows in the shape Dividas returns, settles the group of each one first and then inserts
 * them all inside one transaction. Only notice batches with ST_LOTE 1 are offered.
 */
#include "ImportacaoNotificacoes.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "LoteExecucao.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <utility>

// Newest year first. The ST_LOTE test is the same as in imn_SQLLotes, so a year offered here has
// at least one batch for Lotes to list.
QList<int> TImportacaoNotificacoes::Anos()
{
    return InteirosSQL(AliasPadrao,
                       QStringLiteral("select distinct ANO_LOTE from KOLT_NOTIFICACAO_LOTE where ST_LOTE = 1 and "
                                      "ANO_LOTE is not null order by ANO_LOTE desc"),
                       {});
}

namespace {

// A numero of 0 or less drops the number condition, and :NUMERO with it, so the whole year is
// listed. Lotes reads the columns by position, so their order must not change alone.
QString imn_SQLLotes(int numero)
{
    return QStringLiteral("select N.ID_NOTIFICACAO_LOTE, N.NR_LOTE, N.DT_ABERTURA, N.DS_LOTE, U.NOME "
                          "from KOLT_NOTIFICACAO_LOTE N left join UVE_USUARIOS U on "
                          "(U.CODIGO_USUARIO = N.ID_USUARIO) where N.ST_LOTE = 1 and N.ANO_LOTE = :ANO%1 "
                          "order by N.NR_LOTE")
        .arg(numero > 0 ? QStringLiteral(" and N.NR_LOTE = :NUMERO") : QString());
}

} // namespace

QList<TLoteNotificacaoExecucao> TImportacaoNotificacoes::Lotes(int ano, int numero)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(imn_SQLLotes(numero));
    consulta.Vincular(QStringLiteral("ANO"), ano);
    if (numero > 0)
        consulta.Vincular(QStringLiteral("NUMERO"), numero);
    consulta.Executar();
    QList<TLoteNotificacaoExecucao> lotes;
    // A batch without an opening date gets an empty text, since an invalid QDateTime formats to
    // nothing.
    while (consulta.Proximo())
        lotes.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(),
                      consulta.Valor(2).toDateTime().toString(QStringLiteral("dd/MM/yyyy")),
                      consulta.Valor(3).toString(), consulta.Valor(4).toString()});
    return lotes;
}

namespace {

// The debts' query with its values; porLote narrows it to the notice batch
// named by :NR_LOTE.
std::pair<QString, TValoresSQL> imn_ConsultaDividas(int loteExecucao, const TFiltroImportacaoNotificacoes &filtro,
                                                   bool porLote)
{
    // The inner joins drop a notice detail whose debt is not in KOLT_LDIVIDA, while the left join
    // keeps a debt whose person is not found, with an empty name. The "not exists" leaves out
    // debts already in the execution batch, so a later import does not list them again. A debt
    // with two notice details comes as two rows.
    QString sql = QStringLiteral(
        "select L.NR_LOTE, D.MODULO, D.INSCRICAO_ORIGEM, D.DEVEDOR, P.NOME_RAZAO, A.D000, A.D010 "
        "from KOLT_NOTIFICACAO_LOTE L "
        "join KOLT_NOTIFICACOES_GERADAS G on (G.LOTE = L.ID_NOTIFICACAO_LOTE) "
        "join KOLT_NOTIFICACOES_DETALHE D on (D.ID_NOTIFICACAO = G.IDNOTIFICACAOGERADA) "
        "join KOLT_LDIVIDA A on (A.D000 = D.ID_DIVIDA) "
        "left join ROJ_PESSOA P on (P.ID_PESSOA = D.DEVEDOR) "
        "where L.ST_LOTE = 1 and L.ANO_LOTE = :ANO "
        "and not exists (select 1 from ZEQ_LOTE_INSCRICOES I where I.ID_LOTE = :LOTE and I.ID_DIVIDA = A.D000)");
    TValoresSQL valores{{QStringLiteral("ANO"), filtro.Ano}, {QStringLiteral("LOTE"), loteExecucao}};
    // The parentheses keep an "or" inside the filter from loosening the conditions around it.
    if (!filtro.CondicaoFiltro.trimmed().isEmpty())
        sql += QStringLiteral(" and (%1)").arg(filtro.CondicaoFiltro);
    if (!filtro.Lotes.isEmpty()) {
        QVariantList lotes;
        for (const auto &lote : filtro.Lotes)
            lotes.append(lote);
        sql += QStringLiteral(" and (%1)").arg(CondicaoEmLista(QStringLiteral("L.NR_LOTE"), lotes, QStringLiteral("NR"), valores));
    }
    if (porLote)
        sql += QStringLiteral(" and (L.NR_LOTE = :NR_LOTE)");
    // A minimum of 0 is tested strictly, so debts of value zero stay out; a minimum of 100
    // includes a debt of exactly 100.
    sql += filtro.Minimo == 0 ? QStringLiteral(" and (A.D010 > :MINIMO)") : QStringLiteral(" and (A.D010 >= :MINIMO)");
    valores.append({QStringLiteral("MINIMO"), filtro.Minimo});
    // A maximum of 0 or less means no upper limit.
    if (filtro.Maximo > 0) {
        sql += QStringLiteral(" and (A.D010 <= :MAXIMO)");
        valores.append({QStringLiteral("MAXIMO"), filtro.Maximo});
    }
    // A null D002 or D005 also fails these comparisons, so such debts come only with SemLivro.
    if (!filtro.SemLivro)
        sql += QStringLiteral(" and (A.D002 <> 0) and (A.D005 > 0)");
    // With ComAcordo, a single instalment with STATUS 0 due before today excludes the debt. :HOJE
    // is midnight of the server's date, so one due today does not count as overdue.
    sql += filtro.ComAcordo
               ? QStringLiteral(" and (A.D029 = 1) and not exists (select 1 from KOLT_PARCELAS PA where "
                                "PA.REFERENCIAL_CARNE = A.D012 and PA.STATUS = 0 and PA.VENCIMENTO < :HOJE)")
               : QStringLiteral(" and ((A.D029 = 0) or (A.D029 is null))");
    if (filtro.ComAcordo)
        valores.append({QStringLiteral("HOJE"), QDateTime(ServerNow().date(), QTime(0, 0))});
    sql += filtro.ApenasEmAberto ? QStringLiteral(" and (A.D029 = 0)") : QStringLiteral(" and (A.D029 in (0, 1))");
    // Importar compares each row only with the one before it, so this order decides which debts
    // end up together in a group.
    sql += QStringLiteral(" order by L.NR_LOTE, D.ID_NOTIFICACAO, D.ID_DIVIDA");
    return {sql, valores};
}

} // namespace

QList<TDividaNotificacao> TImportacaoNotificacoes::Dividas(int loteExecucao, const TFiltroImportacaoNotificacoes &filtro)
{
    const auto [sql, valores] = imn_ConsultaDividas(loteExecucao, filtro, false);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    // Values are bound by name, so the order in which the filters appended them does not matter.
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    QList<TDividaNotificacao> dividas;
    while (consulta.Proximo()) {
        TDividaNotificacao linha;
        linha.NrLote = consulta.Valor(0).toInt();
        linha.Divida.Modulo = consulta.Valor(1).toString().trimmed();
        linha.Divida.Inscricao = consulta.Valor(2).toString();
        linha.Divida.Devedor = consulta.Valor(3).toInt();
        linha.Nome = consulta.Valor(4).toString();
        linha.Divida.Divida = consulta.Valor(5).toInt();
        linha.Valor = consulta.Valor(6).toDouble();
        dividas.append(linha);
    }
    return dividas;
}

// The old fields are removed first so the dataset can be prepared again for another year without
// repeating columns.
void TImportacaoNotificacoes::PrepararLotes(TConjuntoDados &lotes, int ano, int numero)
{
    lotes.Fechar();
    lotes.RemoverCampos();
    lotes.DefinirConexao(AliasPadrao);
    lotes.DefinirSQL(imn_SQLLotes(numero));
    lotes.DefinirCamposChave(QStringLiteral("NR_LOTE"));
    lotes.DefinirParametro(QStringLiteral("ANO"), ano);
    lotes.DefinirParametro(QStringLiteral("NUMERO"), numero);
    lotes.AdicionarCampo(NovoCampo(QStringLiteral("ID_NOTIFICACAO_LOTE"), QMetaType::Int, QStringLiteral("Id"), false));
    lotes.AdicionarCampo(NovoCampo(QStringLiteral("NR_LOTE"), QMetaType::Int, QStringLiteral("Nr Lote"), true, 0, 8));
    TCampo abertura = NovoCampo(QStringLiteral("DT_ABERTURA"), QMetaType::QDateTime, QStringLiteral("Data Abertura"), true, 0, 12);
    abertura.FormatoExibicao = QStringLiteral("dd/MM/yyyy");
    lotes.AdicionarCampo(abertura);
    lotes.AdicionarCampo(NovoCampo(QStringLiteral("DS_LOTE"), QMetaType::QString, QStringLiteral("Descrição"), true, 0, 40));
    lotes.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Usuário"), true, 0, 20));
}

void TImportacaoNotificacoes::PrepararDividas(TConjuntoDados &dividas, int loteExecucao,
                                              const TFiltroImportacaoNotificacoes &filtro)
{
    // The per-batch form leaves :NR_LOTE in the text, and the loop below does not set it: it has
    // to be supplied before the dataset is opened.
    const auto [sql, valores] = imn_ConsultaDividas(loteExecucao, filtro, true);
    dividas.Fechar();
    dividas.RemoverCampos();
    dividas.DefinirConexao(AliasPadrao);
    dividas.DefinirSQL(sql);
    for (const auto &[nome, valor] : valores)
        dividas.DefinirParametro(nome, valor);
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("NR_LOTE"), QMetaType::Int, QStringLiteral("Nr Lote"), false));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"), true, 0, 8));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO_ORIGEM"), QMetaType::QString, QStringLiteral("Inscrição"), true, 0, 16));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("DEVEDOR"), QMetaType::Int, QStringLiteral("Devedor"), true, 0, 9));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Contribuinte"), true, 0, 30));
    dividas.AdicionarCampo(NovoCampo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("Dívida"), true, 0, 9));
    TCampo valor = NovoCampo(QStringLiteral("D010"), QMetaType::Double, QStringLiteral("Valor"), true, 0, 12);
    valor.FormatoExibicao = QStringLiteral(",0.00");
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    dividas.AdicionarCampo(valor);
}

// These are the fields PrepararDividas adds, in the same order but without NR_LOTE; a change to
// the columns there needs the same change here.
QStringList TImportacaoNotificacoes::ColunasDividas()
{
    return {QStringLiteral("MODULO"), QStringLiteral("INSCRICAO_ORIGEM"), QStringLiteral("DEVEDOR"),
            QStringLiteral("NOME_RAZAO"), QStringLiteral("D000"), QStringLiteral("D010")};
}

// An empty list must stop here, because imn_ConsultaDividas reads it as no restriction and would
// bring the debts of every batch of the year.
void TImportacaoNotificacoes::ConferirEscolha(const QList<int> &lotes)
{
    if (lotes.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!"),
                      QStringLiteral("Favor selecionar um ou mais Lotes de Notificações a Importar."));
}

// Returns the count kept by the insertion object, not the size of dividas.
int TImportacaoNotificacoes::Importar(int loteExecucao, const QList<TDividaNotificacao> &dividas, TChaveGrupoLote chave,
                                      IControleProgresso *progresso)
{
    TTransacao transacao(AliasPadrao);
    TGruposLote grupos(loteExecucao, chave, 0);
    TInsercaoItensLote insercao(loteExecucao);
    // The group of each debt is settled before the run, so an item run
    // again counts nothing twice.
    QList<int> grupoDa;
    grupoDa.reserve(dividas.size());
    QString chaveAtual;
    int grupo = 0;
    for (const TDividaNotificacao &linha : dividas) {
        const QString valor = grupos.Valor(linha.Divida);
        // A new group opens whenever the key differs from the previous row's: keys A, A, B, A make
        // three groups, since the last A does not rejoin the first. The test for 0 opens a group
        // for the first row even when its key is empty, like the initial chaveAtual.
        if (grupo == 0 || valor != chaveAtual) {
            grupo = grupos.NovoGrupo();
            chaveAtual = valor;
        }
        grupoDa.append(grupo);
    }
    InserirItensEmUmaUnidade(AliasPadrao, int(dividas.size()), QStringLiteral("Importando dívidas"), progresso,
                             [&](int i) { insercao.Inserir(dividas.at(i).Divida, grupoDa.at(i)); });
    // Runs before the confirmation so that the cleared protocols and the new items are committed
    // together.
    TLotesExecucao::LimparProtocolos(loteExecucao);
    transacao.Confirmar();
    return insercao.Inseridos();
}
