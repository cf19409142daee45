/*
 * Finds active agreements with overdue instalments and lists them or, outside a simulation,
 * cancels them. Processar reads the agreements and their overdue instalments up front, decides on
 * each from memory, and before a real cancellation has MotivoAlterado check the database again
 * under a lock. The outcome of each item is kept in a local list and becomes table rows and
 * counters after the run. FAcordos, FContadores and FLog describe the last run and are cleared at
 * the start of the next. Processar does not call Conferir, so the caller must do so first.
 */
#include "CancelarAcordosVencidos.h"

#include "Auditoria.h"
#include "BancoSQL.h"
#include "CancelaAcordoProcesso.h"
#include "Constantes.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"

#include <QDateTime>
#include <QMetaType>
#include <QSet>

namespace {

// TituloImpressao walks this array in step with its own array of chosen flags, so both must keep
// the same order.
const char *const cancvenc_Situacoes[] = {"Cobrança Amigável", "Dívida Ativa", "Execução Fiscal", "Em Ajuizamento"};
// Indexed by the filter's Condicao, so the order must match the values of the cp constants that
// CompararParcelas tests.
const char *const cancvenc_Condicoes[] = {"Igual à", "Maior que", "Maior ou Igual à", "Menor que", "Menor ou Igual à"};

// The moment a day ends: the windows compare timestamps with it, so the
// whole last day counts.
QDateTime cancvenc_FimDoDia(const QDate &dia)
{
    // For 10 March this gives 11 March at 00:00. Compared with "<", it takes in a timestamp of
    // 23:59 on the 10th and leaves out midnight of the 11th.
    return QDateTime(dia.addDays(1), QTime(0, 0));
}

QDateTime cancvenc_InicioDoDia(const QDate &dia)
{
    return QDateTime(dia, QTime(0, 0));
}

// "and COLUNA >= :INI and COLUNA < :FIM" for a window up to a day or
// between two days.
QString cancvenc_Janela(const QString &coluna, const QString &nome, bool ate, const QDate &inicio, const QDate &fim,
                        TValoresSQL &valores)
{
    // A window up to a day has its limit in inicio, and fim is not read. The prefix nome keeps the
    // parameters of several windows apart in one statement, as in CRIACAO_FIM and VENCIMENTO_FIM.
    if (ate) {
        valores.append({nome + QStringLiteral("_FIM"), cancvenc_FimDoDia(inicio)});
        return QStringLiteral(" and %1 < :%2_FIM").arg(coluna, nome);
    }
    valores.append({nome + QStringLiteral("_INI"), cancvenc_InicioDoDia(inicio)});
    valores.append({nome + QStringLiteral("_FIM"), cancvenc_FimDoDia(fim)});
    return QStringLiteral(" and %1 >= :%2_INI and %1 < :%2_FIM").arg(coluna, nome);
}

// The filing situations: 'N' for friendly collection and active debt (with
// the book telling them apart when only one is chosen), 'S' execution, 'P'
// filing; nothing when all or none are chosen.
QString cancvenc_Execucao(const TFiltroAcordosVencidos &f)
{
    QStringList lista;
    QString livro;
    if (f.CobrancaAmigavel || f.DividaAtiva) {
        lista.append(QStringLiteral("'N'"));
        // Both situations are stored as 'N', so the book is what separates them: a null book or -1
        // is friendly collection, a higher number is active debt. With both chosen no book
        // condition is needed.
        if (f.CobrancaAmigavel != f.DividaAtiva)
            livro = f.CobrancaAmigavel ? QStringLiteral(" and coalesce(A.D002, -1) = -1")
                                       : QStringLiteral(" and coalesce(A.D002, -1) > -1");
    }
    if (f.ExecucaoFiscal)
        lista.append(QStringLiteral("'S'"));
    if (f.EmAjuizamento)
        lista.append(QStringLiteral("'P'"));
    if (lista.isEmpty() || lista.size() == 3)
        return QString();
    return QStringLiteral(" and (A.D016 in (%1))%2").arg(lista.join(QLatin1Char(',')), livro);
}

// ":NOME0, :NOME1..." with each value bound.
QString cancvenc_Lista(const QString &nome, const QVariantList &itens, TValoresSQL &valores)
{
    // For TIPO and two values the text is ":TIPO0, :TIPO1", while the names bound are TIPO0 and
    // TIPO1 without the colon. An empty list gives empty text, which would leave "in ()" in the
    // statement, so callers test the list first. Each list in a statement needs a name of its own.
    QStringList marcas;
    for (int i = 0; i < itens.size(); ++i) {
        const QString marca = nome + QString::number(i);
        marcas.append(QLatin1Char(':') + marca);
        valores.append({marca, itens.at(i)});
    }
    return marcas.join(QStringLiteral(", "));
}

// The carnês the run considers: active main agreement carnês.
const QString cancvenc_CarnesAtivos = QStringLiteral(
    "C.STATUS > 0 and C.STATUS < 6 and coalesce(C.CARNE_ANTERIOR, 0) = 0");

} // namespace

// Compares valor with numero in that order: cpMaior asks whether valor is the greater. An unknown
// condition is false, so it selects nothing.
bool CompararParcelas(int valor, int condicao, int numero)
{
    switch (condicao) {
    case cpIgual: return valor == numero;
    case cpMaior: return valor > numero;
    case cpMaiorIgual: return valor >= numero;
    case cpMenor: return valor < numero;
    case cpMenorIgual: return valor <= numero;
    default: return false;
    }
}

// Tells whether the overdue instalments of one agreement are enough to cancel it. Without
// consecutivas their total number is compared; with it, each overdue number opens a window of
// total numbers and the ones inside are counted. Example for total 3 and cpMaiorIgual: 2, 3 and 5
// give 2 in the window 2 to 4 and 2 in 3 to 5, so the answer is no; 2, 3 and 4 give 3, so it is
// yes. An empty list is never enough.
bool PodeCancelar(const QList<int> &parcelasVencidas, int total, bool consecutivas, int condicao)
{
    for (const int inicio : parcelasVencidas) {
        int contagem = parcelasVencidas.size();
        if (consecutivas) {
            contagem = 0;
            for (const int numero : parcelasVencidas)
                if (numero >= inicio && numero <= inicio + total - 1)
                    ++contagem;
        }
        // A condition above cpMaiorIgual never allows a cancellation here, whatever the count.
        if (condicao <= cpMaiorIgual && CompararParcelas(contagem, condicao, total))
            return true;
    }
    return false;
}

// One agreement of the main query.
struct TCancelamentoAcordosVencidos::TAcordo
{
    QVariantList Colunas;     // in the order of the listed table's fields
    int Carne = 0;
    int TotalParcelas = 0;
    int OutrosStatus = 0;     // instalments in a status other than 0, 1, 3 or 7
};

namespace {

// The listed table's fields: name, type, label, visible, length, and the
// column of the main query.
struct TCampoAcordo
{
    const char *Nome;
    QMetaType::Type Tipo;
    const char *Rotulo;
    bool Visivel;
    int Tamanho;
};

// The order is a contract: LerAcordos fills Colunas by position and Acrescentar writes them by
// position. PARCELASATRASADAS must stay at index 16, where Processar puts its figure. A field
// added or moved here has to be added or moved there too.
const TCampoAcordo cancvenc_Campos[] = {
    {"ORIGEM", QMetaType::QString, "Origem", true, 4},
    {"AVISOORIGEM", QMetaType::Int, "Aviso Origem", true, 0},
    {"INSCRICAOORIGEM", QMetaType::QString, "Inscrição Origem", true, 26},
    {"DTINSCRICAODIV", QMetaType::QDateTime, "Data de Inscrição na Dívida", true, 0},
    {"LIVRO", QMetaType::Int, "Livro de Inscrição", true, 0},
    {"PROCESSO", QMetaType::QString, "Nº do Processo", false, 10},
    {"ANOCOBRANCA", QMetaType::QString, "Ano de Cobrança", true, 4},
    {"NUMINSCRICAODIV", QMetaType::Int, "Ref. Dívida", true, 0},
    {"NUMACORDO", QMetaType::Int, "Número do Acordo", true, 0},
    {"DTACORDO", QMetaType::QDateTime, "Data do Acordo", true, 0},
    {"TOTALPARCELAS", QMetaType::Int, "Total de Parcelas", true, 0},
    {"PARCELASPAGAS", QMetaType::Int, "Parcelas Pagas", true, 0},
    {"VALOR_PARCELAS", QMetaType::Double, "Valor Acordo", true, 0},
    {"VALOR_PARCELAS_PAGAS", QMetaType::Double, "Valor Pago", true, 0},
    {"VALOR_DEVIDO", QMetaType::Double, "Valor Devido", true, 0},
    {"ULTIMO_PAGAMENTO", QMetaType::QDateTime, "Último Pagto", true, 0},
    {"PARCELASATRASADAS", QMetaType::Int, "Parcelas Atrasadas", false, 0},
    {"DEVEDOR", QMetaType::QString, "Devedor", true, 100},
    {"PRIMEIROVENC", QMetaType::QDateTime, "Primeiro Vencimento", true, 0},
    {"ULTIMOVENC", QMetaType::QDateTime, "Último Vencimento", true, 0},
};

} // namespace

TCancelamentoAcordosVencidos::TCancelamentoAcordosVencidos(IControleProgresso *progresso)
    : FProgresso(progresso)
    , FAcordos(std::make_unique<TConjuntoDados>(QStringLiteral("tbmAcordos")))
{
    for (const TCampoAcordo &c : cancvenc_Campos) {
        // The labels carry accents and are read as UTF-8; the field names are plain ASCII.
        TCampo campo = NovoCampo(QString::fromLatin1(c.Nome), c.Tipo, QString::fromUtf8(c.Rotulo), c.Visivel, c.Tamanho);
        if (c.Tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral(",0.00");
        else if (c.Tipo == QMetaType::QDateTime)
            campo.FormatoExibicao = QStringLiteral("dd/mm/yyyy");
        if (campo.Nome == QLatin1String("ULTIMO_PAGAMENTO"))
            campo.TextoExibicao = [](const QVariant &valor) {
                // This changes only what is shown: the field itself stays null for an agreement
                // without payments.
                return ValorNulo(valor) ? QStringLiteral("<Sem Pagamento>") : valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            };
        FAcordos->AdicionarCampo(campo);
    }
    // The fields must all be defined before the table is created from them.
    FAcordos->CriarDados();
}

// Defined here, where TConjuntoDados is a complete type, because unique_ptr needs the complete
// type to delete it.
TCancelamentoAcordosVencidos::~TCancelamentoAcordosVencidos() = default;

void TCancelamentoAcordosVencidos::Conferir(bool simulacao, bool gradeFiltrada, int lote)
{
    // Processar selects by the filter record and is told nothing of the grid's own filter, so a
    // real run would also cancel agreements that the filtered grid hides. A simulation writes
    // nothing and is let through.
    if (!simulacao && gradeFiltrada)
        throw ERecusa(Titulo, QStringLiteral("Não é permitido processar cancelamento (Sem simulação) com filtro "
                                             "efetuado no grid"));
    // When the payment parameters demand a cancellation batch, this applies to simulations as
    // well. Zero and negative numbers count as no batch chosen.
    if (TParametrosPagamentos::Ler().LoteCancelamentoAcordos
        && lote <= 0)
        throw ERecusa(Titulo, QStringLiteral("É necessário escolher um Lote de Cancelamento!"));
}

// Builds the main query and adds its parameters to valores, which must be bound to the same text.
// The optional conditions are joined with "and", so each one narrows the list further.
QString TCancelamentoAcordosVencidos::SQLAcordos(const TFiltroAcordosVencidos &f, TValoresSQL &valores)
{
    // The instalment figures come per carnê through the instalments' key
    // (REFERENCIAL_CARNE first): a plan that does not depend on the
    // tables' statistics, as a grouped join would.
    const QString parcelas = QStringLiteral("from KOLT_PARCELAS P where P.REFERENCIAL_CARNE = C.REFERENCIAL");
    // LerAcordos reads the columns by number: 0 to 9 are plain columns, 10 to 14 the figures from
    // TOTALPARCELAS to ULTIMO_PAGAMENTO, 15 the debtor's name, 16 and 17 the first and last due
    // dates, 18 OUTROS_STATUS. Every %1 becomes the same text, which ends inside a where clause,
    // so a subquery can go on with "and". The left join keeps agreements whose debtor has no
    // ROJ_PESSOA row.
    QString sql = QStringLiteral(
        "select A.D001, A.D007, A.D019, A.D006, A.D002, C.PROCESSO, A.D004, C.REFERENCIAL_DADOS, C.REFERENCIAL, "
        "A.D022, "
        "(select count(1) %1) as TOTALPARCELAS, "
        "(select count(1) %1 and P.STATUS in (4, 5)) as PARCELASPAGAS, "
        "(select sum(P.VALOR) %1) as VALOR_PARCELAS, "
        "(select sum(P.VLR_PAGO) %1 and P.STATUS in (4, 5)) as VALOR_PARCELAS_PAGAS, "
        "(select max(P.DATA_PAGTO) %1 and P.STATUS in (4, 5)) as ULTIMO_PAGAMENTO, "
        "PE.NOME_RAZAO, "
        "(select min(P.VENCIMENTO) %1) as PRIMEIROVENC, "
        "(select max(P.VENCIMENTO) %1) as ULTIMOVENC, "
        "(select count(1) %1 and P.STATUS not in (0, 1, 3, 7)) as OUTROS_STATUS "
        "from KOLT_LDIVIDA A "
        "join KOLT_CARNES C on (A.D000 = C.REFERENCIAL_DADOS) "
        "left join ROJ_PESSOA PE on (PE.ID_PESSOA = A.D011) "
        "where A.D029 = 1 and ").arg(parcelas);
    sql += cancvenc_CarnesAtivos;
    sql += cancvenc_Janela(QStringLiteral("C.DATA_CRIACAO"), QStringLiteral("CRIACAO"), f.CriadosAte, f.Criacao,
                           f.CriacaoFim, valores);
    sql += cancvenc_Execucao(f);
    // The parentheses keep an "or" inside the filter text from weakening the conditions around it.
    if (!f.FiltroDicionario.trimmed().isEmpty())
        sql += QStringLiteral(" and (") + f.FiltroDicionario + QLatin1Char(')');
    // This takes out agreements with an instalment in status 4, 5 or 12 at the source; Processar
    // applies the wider test on OutrosStatus to those that remain.
    if (f.SemPagamento)
        sql += QStringLiteral(" and ((select count(1) from KOLT_PARCELAS PP where PP.REFERENCIAL_CARNE = C.REFERENCIAL "
                              "and PP.STATUS in (4, 5, 12)) = 0)");
    if (!f.AnoDebito.isEmpty()) {
        sql += QStringLiteral(" and (A.D004 = :ANO_DEBITO)");
        valores.append({QStringLiteral("ANO_DEBITO"), f.AnoDebito});
    }
    if (!f.TiposCarne.isEmpty()) {
        QVariantList tipos;
        for (const int tipo : f.TiposCarne)
            tipos.append(tipo);
        sql += QStringLiteral(" and C.TIPO_CARNE in (%1)").arg(cancvenc_Lista(QStringLiteral("TIPO"), tipos, valores));
    }
    // One instalment with a movement in a chosen discrepancy is enough to leave the agreement out.
    // An instalment without movements has a null DISCREPANCIA, which matches no code and so
    // excludes nothing.
    if (!f.SemDiscrepancias.isEmpty()) {
        QVariantList codigos;
        for (const QString &codigo : f.SemDiscrepancias)
            codigos.append(codigo.toInt());
        sql += QStringLiteral(" and ((select count(1) from KOLT_PARCELAS PD left join FYQ_MOVIMENTOS BA on "
                              "(BA.MODULO = 'KOLT' and BA.REF_PARCELA = PD.REFERENCIAL) "
                              "where PD.REFERENCIAL_CARNE = C.REFERENCIAL and BA.DISCREPANCIA in (%1)) = 0)")
                   .arg(cancvenc_Lista(QStringLiteral("DISC"), codigos, valores));
    }
    // The run cancels in this order and the listed table keeps it.
    sql += QStringLiteral(" order by A.D019, C.REFERENCIAL");
    return sql;
}

QList<TCancelamentoAcordosVencidos::TAcordo> TCancelamentoAcordosVencidos::LerAcordos(const TFiltroAcordosVencidos &f)
{
    TValoresSQL valores;
    const QString sql = SQLAcordos(f, valores);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    QList<TAcordo> acordos;
    while (consulta.Proximo()) {
        TAcordo a;
        const double valor = consulta.Valor(12).toDouble();
        const double pago = consulta.Valor(13).toDouble();
        // The first ten columns match the first ten listed fields one to one, so they are copied
        // as they come.
        for (int i = 0; i <= 9; ++i)
            a.Colunas.append(consulta.Valor(i));
        // The remaining fields follow in table order. A sum over no paid instalments is null and
        // converts to 0, so the whole value is then owed; 1200.00 with 350.50 paid leaves 849.50.
        // The empty QVariant holds the place of PARCELASATRASADAS, which this query does not know.
        a.Colunas << consulta.Valor(10).toInt() << consulta.Valor(11).toInt() << valor << pago
                  << RoundDec(valor - pago, 2) << consulta.Valor(14) << QVariant() << consulta.Valor(15)
                  << consulta.Valor(16) << consulta.Valor(17);
        a.Carne = consulta.Valor(8).toInt();
        a.TotalParcelas = consulta.Valor(10).toInt();
        a.OutrosStatus = consulta.Valor(18).toInt();
        acordos.append(a);
    }
    return acordos;
}

// Gives the numbers of the open instalments (status 0) due in the filter's window, grouped by
// carnê. With carne above 0 it reads that carnê alone, as MotivoAlterado does; otherwise it reads
// all active ones at once, sparing Processar a query per agreement. The result may include carnês
// that the main query left out, and a carnê without overdue instalments has no entry.
QHash<int, QList<int>> TCancelamentoAcordosVencidos::LerParcelasVencidas(const TFiltroAcordosVencidos &f, int carne)
{
    TValoresSQL valores;
    QString sql = QStringLiteral("select P.REFERENCIAL_CARNE, P.PARCELA from KOLT_PARCELAS P "
                                 "join KOLT_CARNES C on (C.REFERENCIAL = P.REFERENCIAL_CARNE) "
                                 "where P.STATUS = 0 and ")
                  + cancvenc_CarnesAtivos;
    sql += cancvenc_Janela(QStringLiteral("P.VENCIMENTO"), QStringLiteral("VENCIMENTO"), f.VencidosAte, f.Vencimento,
                           f.VencimentoFim, valores);
    if (carne > 0) {
        sql += QStringLiteral(" and P.REFERENCIAL_CARNE = :CARNE");
        valores.append({QStringLiteral("CARNE"), carne});
    }
    sql += QStringLiteral(" order by P.REFERENCIAL_CARNE, P.PARCELA");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    QHash<int, QList<int>> parcelas;
    while (consulta.Proximo())
        parcelas[consulta.Valor(0).toInt()].append(consulta.Valor(1).toInt());
    return parcelas;
}

// Returns why the agreement can no longer be cancelled, or an empty text when it still can. It
// must be called inside the transaction that will cancel, since the row lock lasts only as long as
// that transaction.
QString TCancelamentoAcordosVencidos::MotivoAlterado(int carne, const TFiltroAcordosVencidos &filtro)
{
    // The lock comes before the other checks, so that what they read is read with the carnê
    // already held.
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_CARNES"), {QStringLiteral("STATUS")},
                                   {{QStringLiteral("REFERENCIAL"), carne}});
    if (!linha)
        return QStringLiteral("O acordo %1 não existe mais.").arg(carne);
    const int status = linha->at(0).toInt();
    // The same range as cancvenc_CarnesAtivos: 1 to 5 is active.
    if (status <= 0 || status >= 6)
        return QStringLiteral("O acordo %1 mudou de situação desde a listagem: %2.")
            .arg(carne)
            .arg(status < vt_Status_Carne.Count() ? vt_Status_Carne[status] : QString::number(status));
    // The instalments are read again with the filter of the listing. If 3 were required and one of
    // exactly 3 has been paid since, the count is now 2 and the agreement is refused.
    if (!PodeCancelar(LerParcelasVencidas(filtro, carne).value(carne), filtro.NumeroParcelas, filtro.Consecutivas,
                      filtro.Condicao))
        return QStringLiteral("O acordo %1 não tem mais as parcelas vencidas em aberto que o listaram.").arg(carne);
    // The statuses are those of OUTROS_STATUS in the main query, so the agreement is judged by the
    // same rule before and after the lock.
    if (filtro.SemPagamento
        && ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from KOLT_PARCELAS where REFERENCIAL_CARNE = :CARNE "
                                        "and STATUS not in (0, 1, 3, 7)"),
                         {{QStringLiteral("CARNE"), carne}})
                   .toInt()
               > 0)
        return QStringLiteral("O acordo %1 recebeu pagamento desde a listagem.").arg(carne);
    return QString();
}

// Relies on Colunas having the order of cancvenc_Campos.
void TCancelamentoAcordosVencidos::Acrescentar(const TAcordo &acordo)
{
    FAcordos->Adicionar();
    for (int i = 0; i < acordo.Colunas.size(); ++i)
        FAcordos->DefinirValor(i, acordo.Colunas.at(i));
    FAcordos->Gravar();
}

TResultadoLote TCancelamentoAcordosVencidos::Processar(const TFiltroAcordosVencidos &filtro, bool simulacao, int lote,
                                                       const TInfoOcorrencia &processo)
{
    FContadores = TContadoresCancelamento();
    FLog.clear();
    FAcordos->Esvaziar();

    // Both reads happen before the first item, so the decisions below rest on this picture of the
    // data. A simulation goes no further than that, while a real run confirms it for each
    // agreement in MotivoAlterado.
    const QList<TAcordo> acordos = LerAcordos(filtro);
    const QHash<int, QList<int>> vencidas = LerParcelasVencidas(filtro);
    FContadores.Encontrados = acordos.size();

    // What became of each agreement: set by its item, so that an item run
    // again (its chunk undone) leaves the same mark; a cancellation marks
    // its agreement once its unit is committed.
    enum TDesfecho : char { dfNenhum, dfIgnorado, dfListado };
    QList<char> desfechos(acordos.size(), dfNenhum);
    QList<int> atrasadas(acordos.size(), 0);

    // A simulation cancels nothing, so it skips resolving the occurrence type and the formula.
    TCancelamentoComProcesso cancelamento =
        simulacao ? TCancelamentoComProcesso() : TCancelamentoComProcesso::Preparar(processo);
    cancelamento.UnidadeDoLote = true;
    TExecucaoLote execucao(AliasPadrao, FProgresso);
    // Each agreement is kept or refused alone; the commits go in chunks so
    // that the disk is not waited on once per agreement. An item that fails
    // undoes its chunk, which runs again item by item, each with its own
    // savepoint: inside a chunk the item and its audit lines need none,
    // and neither do the cancellation's own units (the carnê's, the
    // deposits', the occurrence's), whose failures all reach the item.
    execucao.ConfirmarACada(simulacao ? 500 : 200);
    execucao.JuntarUnidadesDosItens(true);
    const TAuditoriaSemPontoSalvamento auditoriaDoBloco;
    const TResultadoLote resultado = execucao.Executar(
        acordos.size(), QStringLiteral("Cancelando acordos"),
        [&](int i) { return QString::number(acordos.at(i).Carne); },
        [&](int i) {
            const TAcordo &acordo = acordos.at(i);
            // An item can run a second time after its chunk is undone, so it starts from a clean
            // mark.
            desfechos[i] = dfNenhum;
            const QList<int> parcelas = vencidas.value(acordo.Carne);
            atrasadas[i] = parcelas.size();
            // value() gives an empty list for a carnê with no overdue instalments, which
            // PodeCancelar turns down; the agreement is then counted as ignored.
            if (!PodeCancelar(parcelas, filtro.NumeroParcelas, filtro.Consecutivas, filtro.Condicao)) {
                desfechos[i] = dfIgnorado;
                return;
            }
            // An agreement with an instalment beyond open, pending or
            // cancelled payments is left out without being counted.
            if (filtro.SemPagamento && acordo.OutrosStatus > 0)
                return;
            if (filtro.FiltrarTotalParcelas
                && !CompararParcelas(acordo.TotalParcelas, filtro.CondicaoTotal, filtro.TotalParcelas)) {
                desfechos[i] = dfIgnorado;
                return;
            }
            // A simulation ends here, before any lock or write, and marks the agreement as a real
            // run would after its commit.
            if (simulacao) {
                desfechos[i] = dfListado;
                return;
            }
            // Opened before MotivoAlterado so that the lock taken there holds until the
            // cancellation is finished.
            TTransacao unidade(AliasPadrao, TTransacao::TAninhamento::SemPontoSalvamento);
            // The list was read before the run: under the carnê's lock the
            // agreement must still be as it was found.
            const QString motivo = MotivoAlterado(acordo.Carne, filtro);
            if (!motivo.isEmpty()) {
                // The refusal is recorded and the item returns normally. Throwing instead would
                // make the item fail and undo the cancellations already made in the same chunk.
                // This is possible because nothing has been written for the agreement yet.
                execucao.RecusarAntesDeEscrever(motivo);
                unidade.Confirmar();
                return;
            }
            // The index is captured by value because the commit may come after this item has
            // returned; desfechos is declared before the run and outlives it. An agreement whose
            // cancellation is undone keeps dfNenhum and is not listed.
            unidade.AposConfirmar([&desfechos, i] { desfechos[i] = dfListado; });
            // The with-payments permission is passed as true because the filter has already
            // settled whether payments rule an agreement out.
            CancelarAcordoComProcesso(acordo.Carne, TelaAuditoria, true, lote, cancelamento);
            unidade.Confirmar();
        });
    FContadores.Processados = resultado.Concluidos + resultado.Recusados;
    // Filling the table after the run, in one pass over the marks, gives each agreement at most
    // one row even if its item ran twice, and keeps the order of the query.
    for (int i = 0; i < acordos.size(); ++i) {
        if (desfechos.at(i) == dfIgnorado) {
            ++FContadores.Ignorados;
        } else if (desfechos.at(i) == dfListado) {
            TAcordo listado = acordos.at(i);
            // Index 16 is PARCELASATRASADAS, left null by LerAcordos. The change is made on a
            // copy, as the list read is constant.
            listado.Colunas[16] = atrasadas.at(i);
            Acrescentar(listado);
            // In a simulation this counts the agreements that would be cancelled.
            ++FContadores.Cancelados;
        }
    }
    // Indice is the item's position in acordos, which gives the carnê number for the message.
    for (const TRecusaLote &recusa : execucao.Recusas())
        FLog.append(QStringLiteral("Não foi possível cancelar o acordo: %1 - %2")
                        .arg(acordos.at(recusa.Indice).Carne)
                        .arg(recusa.Motivo));
    FContadores.Erros = execucao.Recusas().size();
    FAcordos->Primeiro();
    return resultado;
}

QString TCancelamentoAcordosVencidos::TituloImpressao(const TFiltroAcordosVencidos &f, bool simulacao)
{
    QStringList situacoes;
    // Same order as cancvenc_Situacoes, whose names are picked by the same index.
    const bool escolhidas[] = {f.CobrancaAmigavel, f.DividaAtiva, f.ExecucaoFiscal, f.EmAjuizamento};
    for (int i = 0; i < 4; ++i)
        if (escolhidas[i])
            situacoes.append(QString::fromUtf8(cancvenc_Situacoes[i]));
    // With nothing chosen the query does not filter by situation, so the heading names all four.
    if (situacoes.isEmpty())
        for (const char *s : cancvenc_Situacoes)
            situacoes.append(QString::fromUtf8(s));
    const QString data = QStringLiteral("dd/MM/yyyy");
    QString texto = QStringLiteral("Resumo de Acordos a serem cancelados");
    if (simulacao)
        texto += QStringLiteral(" - SIMULAÇÃO");
    texto += QLatin1Char('\n') + situacoes.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    texto += f.CriadosAte ? QStringLiteral("Datas - Criação: até ") + f.Criacao.toString(data)
                          : QStringLiteral("Datas - Criação: entre ") + f.Criacao.toString(data) + QStringLiteral(" e ")
                                + f.CriacaoFim.toString(data);
    texto += QStringLiteral("     ");
    texto += f.VencidosAte ? QStringLiteral("Vencimento da última parcela: até ") + f.Vencimento.toString(data)
                           : QStringLiteral("Vencimento da última parcela: entre ") + f.Vencimento.toString(data)
                                 + QStringLiteral(" e ") + f.VencimentoFim.toString(data);
    // The bound keeps the index inside the five texts. Condition 2 with 3 instalments prints
    // "Número de parcelas Maior ou Igual à 3".
    texto += QStringLiteral("\nNúmero de parcelas ") + QString::fromUtf8(cancvenc_Condicoes[qBound(0, f.Condicao, 4)])
             + QLatin1Char(' ') + QString::number(f.NumeroParcelas);
    QStringList opcoes;
    if (f.SemPagamento)
        opcoes.append(QStringLiteral("Somente acordos sem pagamento"));
    if (!f.AnoDebito.isEmpty())
        opcoes.append(QStringLiteral("Ano de Origem do Débito: ") + f.AnoDebito);
    if (!opcoes.isEmpty())
        texto += QLatin1Char('\n') + opcoes.join(QStringLiteral(" - "));
    return texto;
}

// The figures need not add up: agreements ignored, or left out because of payments, have no figure
// of their own here. With 10 found, 6 cancelled and 1 error, the other 3 are not explained in the
// text.
QString TCancelamentoAcordosVencidos::ResumoImpressao() const
{
    return QStringLiteral("Total de acordos - Encontrados: %1  Processados: %2  Cancelados: %3  Com erros de "
                          "cancelamento: %4")
        .arg(FContadores.Encontrados)
        .arg(FContadores.Processados)
        .arg(FContadores.Cancelados)
        .arg(FContadores.Erros);
}
