/*
 * Runs a stored layout on the band engine. At the start of a run it executes the layout's queries,
 * picks the master data set and checks names and expressions. It then hands the engine a band list
 * whose functions work out heights, conditions, group keys, sub-detail rows and drawing when
 * called, against the current row. The parser, the data set list and the sums are shared by all
 * these steps, so the checks must come before any band function is called. Bands, sums and fonts
 * keep addresses of components inside the layout, whose lists must therefore stay unchanged while
 * the report is in use.
 */
#include "RelatorioLayout.h"

#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "ExportaGrade.h"

#include <QDateTime>
#include <QImage>

#include <algorithm>

namespace {

// A variable whose text starts with this gives the barcode content; what follows the prefix is its
// expression.
const QString layoutrel_PrefixoBarra = QStringLiteral("BARRA=");
// Caps the characters taken after the prefix. Check and evaluation must cut alike, or the
// evaluated text would miss the cache filled by the check.
constexpr int layoutrel_MaximoBarra = 5000;

// The component types that read their value through Campo, so Conferir knows which fields must
// exist.
bool layoutrel_UsaDados(TTipoComponente tipo)
{
    return tipo == TTipoComponente::Campo || tipo == TTipoComponente::Memo || tipo == TTipoComponente::Imagem
           || tipo == TTipoComponente::CaixaMarcar;
}

QStringList layoutrel_Campos(const QString &campos)
{
    QStringList lista = campos.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &campo : lista)
        campo = campo.trimmed();
    // SkipEmptyParts drops "" but keeps a part of blanks, which becomes empty only after trimming:
    // "COD; ;LOJA" gives COD and LOJA.
    lista.removeAll(QString());
    return lista;
}

// The link fields of a sub-detail: the master's and the detail's (the
// master's names when the band gives none).
std::pair<QStringList, QStringList> layoutrel_CamposLigacao(const TBanda &banda)
{
    const QStringList mestre = layoutrel_Campos(banda.CamposMestre);
    // The fallback is for the whole list, not name by name: a partly filled CamposDetalhe is taken
    // as it is.
    const QStringList detalhe = banda.CamposDetalhe.trimmed().isEmpty() ? mestre : layoutrel_Campos(banda.CamposDetalhe);
    return {mestre, detalhe};
}

// The values of the fields of the current row as one key: a number is the
// same key whatever its type (an integer key against a decimal column).
QString layoutrel_Chave(const TConjuntoDados &dados, const QStringList &campos)
{
    QString chave;
    for (const QString &campo : campos) {
        // Each value gets a type mark, so a null differs from an empty text and the text "7" (t7)
        // differs from the number 7 (n7). An integer 7 and a decimal 7.00 both give n7. A null on
        // the master matches null detail rows, unlike an SQL comparison.
        const QVariant valor = dados.Valor(campo);
        if (valor.isNull())
            chave += QLatin1Char('\x01');
        else if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray)
            chave += QLatin1Char('t') + valor.toString();
        else if (bool numero = false; valor.toDouble(&numero), numero)
            chave += QLatin1Char('n') + QString::number(valor.toDouble(), 'g', 17);
        else
            chave += QLatin1Char('t') + valor.toString();
        // The separator keeps neighbouring fields apart: without it ("AtB", "C") and ("A", "BtC")
        // would both give tAtBtC.
        chave += QLatin1Char('\x1f');
    }
    return chave;
}

QList<int> layoutrel_TodasAsLinhas(TConjuntoDados &dados)
{
    QList<int> linhas;
    // A data set that is not open counts as having no rows.
    if (!dados.Ativo())
        return linhas;
    const int quantidade = dados.Quantidade();
    linhas.reserve(quantidade);
    for (int i = 0; i < quantidade; ++i)
        linhas.append(i);
    return linhas;
}

// The rows of a detail data set by the key of their link fields.
QHash<QString, QList<int>> layoutrel_Indice(TConjuntoDados &dados, const QStringList &campos)
{
    QHash<QString, QList<int>> indice;
    for (const int linha : layoutrel_TodasAsLinhas(dados)) {
        // Valor reads the current row, so the data set has to move along. Its position is not
        // restored: it ends on the last row, and whoever prints the rows must position it again.
        dados.IrPara(linha);
        // Rows are appended in ascending order, so each key lists its rows in the order of the
        // data set.
        indice[layoutrel_Chave(dados, campos)].append(linha);
    }
    return indice;
}

} // namespace

TRelatorioLayout::TRelatorioLayout(const TLayoutDocumento &layout)
    : TRelatorioBandas(layout.Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait),
      FLayout(layout), FParser(std::make_unique<TMathParser>())
{
    Pagina = FLayout.Pagina();
    ReportTitle = FLayout.Titulo;
}

TRelatorioLayout::~TRelatorioLayout()
{
    // DepoisDeExecutar clears the flag when it closes the connection, so this acts only on one
    // that is still marked open.
    if (FConexaoRelidas && DM_Geral)
        DM_Geral->DB_Rel_Fechar();
}

void TRelatorioLayout::AdicionarDados(const QString &nome, TConjuntoDados *dados)
{
    // Not owned. The order counts: the first one is the master when no detail band names a data
    // set, and with equal names the first one is found.
    FConjuntos.append({nome, dados});
}

void TRelatorioLayout::AdicionarFuncao(const QString &nome, TRotinaFuncao rotina)
{
    FParser->RegisterUserFunction(nome, rotina);
}

void TRelatorioLayout::RegistrarConjuntos(TMathParser &parser, TConjuntoDados *mestre,
                                          const QList<std::pair<QString, QPointer<TConjuntoDados>>> &conjuntos,
                                          int totalPaginas)
{
    // The master first: its fields may be named alone.
    if (mestre)
        parser.RegisterUserDataSet(QStringLiteral("TB_Link"), mestre);
    // Each data set answers to two names, so expressions may use either the plain one or the one
    // with DS_.
    for (const auto &[nome, dados] : conjuntos) {
        parser.RegisterUserDataSet(nome, dados);
        parser.RegisterUserDataSet(QStringLiteral("DS_") + nome, dados);
    }
    // Starting values, set at every check; FundoDaPagina moves PAGINA on as pages open.
    parser.SetVar(QStringLiteral("PAGINA"), QVariant(1));
    parser.SetVar(QStringLiteral("PAGECOUNT"), QVariant(totalPaginas));
}

// By the caller's name, or "DS_" and that name.
TConjuntoDados *TRelatorioLayout::Conjunto(const QString &nome) const
{
    const auto procurar = [&](const QString &procurado) -> TConjuntoDados * {
        for (const auto &[nomeDados, dados] : FConjuntos) {
            if (nomeDados.compare(procurado, Qt::CaseInsensitive) == 0)
                return dados;
        }
        return nullptr;
    };
    // The name is tried as written first, so a data set really called DS_X wins over one called X.
    // Otherwise DS_VENDAS finds VENDAS.
    TConjuntoDados *dados = procurar(nome);
    if (!dados && nome.startsWith(QLatin1String("DS_"), Qt::CaseInsensitive))
        dados = procurar(nome.mid(3));
    // Throws instead of returning null, so the callers use the result without testing it.
    if (!dados)
        throw EKoltErro(QStringLiteral("O layout usa o conjunto de dados %1, que não foi entregue à impressão.").arg(nome));
    return dados;
}

TConjuntoDados *TRelatorioLayout::ConjuntoDoComponente(const TComponenteLayout &componente) const
{
    // The component's own data set wins; without one, the field belongs to the master.
    if (!componente.Dados.isEmpty())
        return Conjunto(componente.Dados);
    if (!FMestre)
        throw EKoltErro(QStringLiteral("O campo %1 do layout não tem conjunto de dados.").arg(componente.Campo));
    return FMestre;
}

QByteArray TRelatorioLayout::Compilado(const QString &expressao)
{
    // Keyed by the expression's text: components and bands with the same text share one compiled
    // code, and later runs reuse it.
    auto achado = FCompilados.constFind(expressao);
    if (achado != FCompilados.constEnd())
        return *achado;
    const QByteArray codigo = FParser->Compile(expressao);
    FCompilados.insert(expressao, codigo);
    return codigo;
}

// On the typed form of the expression, which falls back on the parser's own
// evaluator wherever it does not apply (texts, data-set fields...).
TValor TRelatorioLayout::Avaliar(const QString &expressao)
{
    // Built at the first evaluation and kept, so a row costs just the evaluation.
    auto achado = FRapidos.constFind(expressao);
    if (achado == FRapidos.constEnd())
        achado = FRapidos.insert(expressao, std::make_shared<TCodigoRapido>(*FParser, Compilado(expressao)));
    return (*achado)->Avaliar();
}

// Everything the layout names, checked once before the first page: the data
// sets of the bands and fields, the fields themselves and the expressions.
void TRelatorioLayout::Conferir()
{
    // Must come first: the query results join the data set list, and the bands below may name
    // them.
    ExecutarConsultas();
    FMestre = nullptr;
    // There is no early exit, so with several detail bands naming data sets the last one decides
    // the master.
    for (const TBandaLayout &banda : FLayout.Bandas) {
        if (banda.Banda.Tipo == TTipoBanda::Detalhe && !banda.Banda.Dados.isEmpty())
            FMestre = Conjunto(banda.Banda.Dados);
    }
    if (!FMestre && !FConjuntos.isEmpty())
        FMestre = FConjuntos.first().second;
    // Makes the detail print once, for layouts made of fixed texts and expressions alone.
    FSemMestre = !FMestre;
    DataSet = FMestre;

    RegistrarConjuntos(*FParser, FMestre, FConjuntos, FTotalPaginas);

    // A run that counts pages first comes through here three times. Without clearing, each total
    // would be listed three times and a row worth 10 would add 30.
    FSomados.clear();
    for (const TBandaLayout &banda : FLayout.Bandas) {
        const TBanda &b = banda.Banda;
        // The result is not needed; the call is made for its exception when the name is unknown.
        if ((b.Tipo == TTipoBanda::SubDetalhe || b.Tipo == TTipoBanda::Detalhe) && !b.Dados.isEmpty())
            Conjunto(b.Dados);
        if (b.Tipo == TTipoBanda::SubDetalhe && b.Dados.isEmpty())
            throw EKoltErro(QStringLiteral("A banda %1 do layout não diz de que dados é.").arg(b.Nome));
        if (b.Tipo == TTipoBanda::SubDetalhe)
            ConferirLigacao(b);
        if (b.Tipo == TTipoBanda::Detalhe && b.Dados.isEmpty())
            ConferirDadosDoDetalhe(banda);
        for (const QString &expressao : {b.Grupo, b.ImprimirSe}) {
            if (!expressao.isEmpty())
                Compilado(expressao);
        }
        for (const TComponenteLayout &c : banda.Componentes) {
            if (layoutrel_UsaDados(c.Tipo) && !c.Campo.isEmpty()) {
                TConjuntoDados *dados = ConjuntoDoComponente(c);
                if (dados->IndiceCampo(c.Campo) < 0)
                    throw EKoltErro(QStringLiteral("O campo %1 do layout não existe nos dados %2.")
                                        .arg(c.Campo, c.Dados.isEmpty() ? QStringLiteral("principais") : c.Dados));
            }
            if ((c.Tipo == TTipoComponente::Expressao || c.Tipo == TTipoComponente::CodigoBarras) && !c.Texto.isEmpty())
                Compilado(c.Texto);
            // Keeps the component's address, which is also its key in FSomas.
            if (c.Tipo == TTipoComponente::Expressao && c.Somar)
                FSomados.append(&c);
        }
    }
    for (const TVariavelLayout &variavel : FLayout.Variaveis) {
        if (variavel.Texto.startsWith(layoutrel_PrefixoBarra, Qt::CaseInsensitive))
            Compilado(variavel.Texto.mid(layoutrel_PrefixoBarra.size(), layoutrel_MaximoBarra));
        else if (!VariavelCalculada)
            Compilado(variavel.Texto);
    }
}

// A detail band that names no data set runs over the master. Over an
// empty master it prints nothing; when every field it shows comes from
// other data sets, the band was meant to run over one of those, and the
// clerk would get a blank page without knowing why.
void TRelatorioLayout::ConferirDadosDoDetalhe(const TBandaLayout &detalhe)
{
    // No check is needed without a master or when the master has rows to print.
    if (!FMestre || (FMestre->Ativo() && FMestre->Quantidade() > 0))
        return;
    QStringList outros;
    for (const TComponenteLayout &c : detalhe.Componentes) {
        if (!layoutrel_UsaDados(c.Tipo) || c.Campo.isEmpty())
            continue;
        // One field of the master is enough to show that the band is meant for it, and an empty
        // result is then legitimate.
        if (ConjuntoDoComponente(c) == FMestre)
            return;
        if (!outros.contains(c.Dados, Qt::CaseInsensitive))
            outros.append(c.Dados);
    }
    // A band with no data fields, such as one of labels alone, names no other data set to suggest.
    if (outros.isEmpty())
        return;
    throw EKoltErro(QStringLiteral("A banda %1 do layout não diz de que dados é: seus campos são de %2, mas ela "
                                   "percorre os dados principais, que não têm linhas. Escolha o \"Conjunto de "
                                   "dados\" da banda.")
                        .arg(detalhe.Banda.Nome, outros.join(QStringLiteral(", "))));
}

void TRelatorioLayout::ConferirLigacao(const TBanda &subDetalhe)
{
    const auto [mestre, detalhe] = layoutrel_CamposLigacao(subDetalhe);
    // A sub-detail without link fields is allowed; its rows are then not filtered by key.
    if (mestre.isEmpty() && detalhe.isEmpty())
        return;
    // Fields are paired by position and joined into one key, so the counts must agree. "A;B"
    // against "X" is refused as 2 against 1, and detail fields without master fields as 0 against
    // 1.
    if (mestre.size() != detalhe.size())
        throw EKoltErro(QStringLiteral("A banda %1 do layout liga %2 campos do mestre a %3 campos do detalhe.")
                            .arg(subDetalhe.Nome)
                            .arg(mestre.size())
                            .arg(detalhe.size()));
    if (!FMestre)
        throw EKoltErro(QStringLiteral("A banda %1 do layout se liga a um mestre, mas o layout não tem dados principais.")
                            .arg(subDetalhe.Nome));
    const TConjuntoDados *dados = Conjunto(subDetalhe.Dados);
    for (const QString &campo : mestre) {
        if (FMestre->IndiceCampo(campo) < 0)
            throw EKoltErro(QStringLiteral("O campo de ligação %1 da banda %2 não existe nos dados principais.")
                                .arg(campo, subDetalhe.Nome));
    }
    for (const QString &campo : detalhe) {
        if (dados->IndiceCampo(campo) < 0)
            throw EKoltErro(QStringLiteral("O campo de ligação %1 da banda %2 não existe nos dados %3.")
                                .arg(campo, subDetalhe.Nome, subDetalhe.Dados));
    }
}

// The layout's query that gave the data set, when it must run again for
// every master row: some of its parameters are fields of the master.
const TConsultaLayout *TRelatorioLayout::ConsultaRelidaPorLinha(TConjuntoDados *dados) const
{
    if (!FMestre || dados == FMestre)
        return nullptr;
    // ExecutarConsultas stores one result per query in the layout's order, so the index of the
    // result is also that of its query. Data sets given by the caller are not in this list and are
    // not read again.
    for (std::size_t i = 0; i < FResultados.size(); ++i) {
        if (FResultados[i].get() != dados)
            continue;
        const TConsultaLayout &consulta = FLayout.Consultas.at(qsizetype(i));
        for (const QString &nome : TExecutorSQL::Parametros(consulta.SQL)) {
            if (FMestre->IndiceCampo(nome) >= 0)
                return &consulta;
        }
    }
    return nullptr;
}

// Runs the query again with the master's current row (its fields first,
// then the other data sets' as at the first reading), unless the values
// are those of the last reading. True when it ran.
bool TRelatorioLayout::Reler(const TConsultaLayout &consulta, TConjuntoDados &dados, QHash<QString, QVariant> &lidos)
{
    QHash<QString, QVariant> parametros = ParametrosConsulta(consulta.SQL);
    for (const QString &nome : TExecutorSQL::Parametros(consulta.SQL)) {
        // Replaces a value of the same name taken from another data set: the master's current row
        // has priority. FMestre is set here, since ConsultaRelidaPorLinha gives no query without
        // it.
        if (FMestre->IndiceCampo(nome) >= 0)
            parametros.insert(nome, FMestre->Valor(nome));
    }
    // Consecutive master rows with equal parameters share a reading: customers 5, 5, 8 cause two.
    // The empty check forces the first reading, because what the data set holds then came from
    // ExecutarConsultas.
    if (dados.Ativo() && !lidos.isEmpty() && parametros == lidos)
        return false;
    const bool conexaoRelatorios = ConexaoConsultas.isEmpty();
    // Opened at the first reading and kept open for the following master rows; DepoisDeExecutar
    // closes it.
    if (conexaoRelatorios && !FConexaoRelidas) {
        if (!DM_Geral || !DM_Geral->DB_Rel_Abrir())
            throw EKoltErro(QStringLiteral("Não foi possível abrir a conexão de relatórios."));
        FConexaoRelidas = true;
    }
    TExecutorSQL executor(conexaoRelatorios ? AliasRel : ConexaoConsultas, TModoSQL::SomenteLeitura);
    executor.ExecutarEm(dados, consulta.SQL, parametros);
    // Stored after the query succeeds, so values whose reading failed are not taken as read.
    lidos = parametros;
    return true;
}

// The rows of a sub-detail under the current master row: its query read
// again for that row where it takes the master's fields, then the rows
// whose link fields hold the master's values where the band names them.
std::function<QList<int>()> TRelatorioLayout::LinhasDoMestre(const TBanda &subDetalhe)
{
    TConjuntoDados *dados = Conjunto(subDetalhe.Dados);
    const TConsultaLayout *consulta = ConsultaRelidaPorLinha(dados);
    const auto [mestre, detalhe] = layoutrel_CamposLigacao(subDetalhe);
    // An empty function tells the engine to print every row of the data set.
    if (!consulta && mestre.isEmpty())
        return {};
    struct TEstado {
        QHash<QString, QVariant> Lidos;
        QHash<QString, QList<int>> Indice;
        bool Indexado = false;
    };
    // Shared because std::function copies its captures: copies of the band then use the same index
    // and the same last parameters.
    auto estado = std::make_shared<TEstado>();
    return [this, dados, consulta, mestre, detalhe, estado]() -> QList<int> {
        // A new reading replaces the rows, so row numbers in the old index no longer hold.
        if (consulta && Reler(*consulta, *dados, estado->Lidos))
            estado->Indexado = false;
        if (mestre.isEmpty())
            return layoutrel_TodasAsLinhas(*dados);
        // With no new reading the index is built once: 200 master rows over 1000 detail rows scan
        // the detail a single time.
        if (!estado->Indexado) {
            estado->Indice = layoutrel_Indice(*dados, detalhe);
            estado->Indexado = true;
        }
        // A key that is not in the index gives an empty list, so the sub-detail has no rows under
        // that master row.
        return estado->Indice.value(layoutrel_Chave(*FMestre, mestre));
    };
}

void TRelatorioLayout::DepoisDeExecutar()
{
    // The page belongs to the run; AlturaExpandida treats null as having no page to measure on.
    FPaginaAtual = nullptr;
    if (FConexaoRelidas && DM_Geral)
        DM_Geral->DB_Rel_Fechar();
    // Cleared so that the next run, such as the printing after a page count, opens the connection
    // again when it needs it.
    FConexaoRelidas = false;
}

QHash<QString, QVariant> TRelatorioLayout::ParametrosConsulta(const QString &sql) const
{
    QList<TConjuntoDados *> fontes;
    for (const auto &[nome, dados] : FConjuntos) {
        if (dados)
            fontes.append(dados);
    }
    QHash<QString, QVariant> parametros;
    for (const QString &nome : TExecutorSQL::Parametros(sql)) {
        // The first open data set with a field of that name wins, in the order they were added,
        // and its current row gives the value. A name found nowhere is left out of the result.
        for (TConjuntoDados *dados : fontes) {
            if (dados->Ativo() && dados->IndiceCampo(nome) >= 0) {
                parametros.insert(nome, dados->Valor(nome));
                break;
            }
        }
    }
    return parametros;
}

// Once per report: the page count's run and the printing run see the same
// rows.
void TRelatorioLayout::ExecutarConsultas()
{
    if (FConsultasExecutadas || FLayout.Consultas.isEmpty())
        return;
    // All statements are checked before the connection opens or the first one runs.
    for (const TConsultaLayout &consulta : FLayout.Consultas)
        TExecutorSQL::ConferirConsulta(consulta.SQL);

    const bool conexaoRelatorios = ConexaoConsultas.isEmpty();
    if (conexaoRelatorios && (!DM_Geral || !DM_Geral->DB_Rel_Abrir()))
        throw EKoltErro(QStringLiteral("Não foi possível abrir a conexão de relatórios."));
    try {
        TExecutorSQL executor(conexaoRelatorios ? AliasRel : ConexaoConsultas, TModoSQL::SomenteLeitura);
        for (const TConsultaLayout &consulta : FLayout.Consultas) {
            auto dados = std::make_unique<TConjuntoDados>(consulta.Nome);
            executor.ExecutarEm(*dados, consulta.SQL, ParametrosConsulta(consulta.SQL));
            // Added before the next query runs, so a later query can take its parameters from an
            // earlier result. Moving the unique_ptr afterwards does not move the data set, so the
            // stored pointer stays good.
            AdicionarDados(consulta.Nome, dados.get());
            FResultados.push_back(std::move(dados));
        }
    } catch (...) {
        // The report connection is closed on the failing path too, and the executed flag stays
        // false.
        if (conexaoRelatorios)
            DM_Geral->DB_Rel_Fechar();
        throw;
    }
    if (conexaoRelatorios)
        DM_Geral->DB_Rel_Fechar();
    FConsultasExecutadas = true;
}

bool TRelatorioLayout::UsaTotalPaginas() const
{
    for (const TBandaLayout &banda : FLayout.Bandas) {
        // Looks for the words in the component texts, so a plain label containing PAGECOUNT also
        // causes a counting run.
        for (const TComponenteLayout &c : banda.Componentes) {
            if (c.Tipo == TTipoComponente::Sistema && c.Texto.contains(QLatin1String("paginas"), Qt::CaseInsensitive))
                return true;
            if (c.Texto.contains(QLatin1String("PAGECOUNT"), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

// Every run: the checks, the totals reset and, when the layout shows the
// page count, a counting run first.
void TRelatorioLayout::AntesDeExecutar()
{
    Conferir();
    FSomas.clear();
    FLinhaUnicaImpressa = false;
    // Preparar below starts a complete run, which enters this method again; the flag ends that
    // inner call here and stops endless recursion.
    if (FContando || !UsaTotalPaginas())
        return;
    if (!ContarPaginas) {
        // A total of 0 makes "pagina/paginas" print the page number alone.
        FTotalPaginas = 0;
        FParser->SetVar(QStringLiteral("PAGECOUNT"), QVariant(0));
        return;
    }
    FContando = true;
    try {
        FTotalPaginas = Preparar();
    } catch (...) {
        // Left set, it would make the next run skip its own count.
        FContando = false;
        throw;
    }
    FContando = false;
    Conferir();
    // Sums the counting run gathered but did not print would otherwise be added to the printed
    // totals.
    FSomas.clear();
    FParser->SetVar(QStringLiteral("PAGECOUNT"), QVariant(FTotalPaginas));
}

void TRelatorioLayout::PrimeiroRegistro()
{
    FLinhaUnicaImpressa = false;
    // No record count equals -1, so the first detail row is always summed.
    FLinhaSomada = -1;
    TRelatorioBandas::PrimeiroRegistro();
    CalcularVariaveis();
}

// Without any data set the detail prints once.
bool TRelatorioLayout::FimDosRegistros() const
{
    if (FSemMestre)
        return FLinhaUnicaImpressa;
    return TRelatorioBandas::FimDosRegistros();
}

void TRelatorioLayout::ProximoRegistro()
{
    if (FSemMestre) {
        // Ends the single pass; there is no other row for which to work out the variables.
        FLinhaUnicaImpressa = true;
        return;
    }
    TRelatorioBandas::ProximoRegistro();
    CalcularVariaveis();
}

void TRelatorioLayout::CalcularVariaveis()
{
    // Past the last row there is nothing to read, so the variables keep the last row's values for
    // the footers and the summary.
    if (!FSemMestre && FimDosRegistros())
        return;
    for (const TVariavelLayout &variavel : FLayout.Variaveis) {
        QVariant valor;
        if (variavel.Texto.startsWith(layoutrel_PrefixoBarra, Qt::CaseInsensitive)) {
            const QString expressao = variavel.Texto.mid(layoutrel_PrefixoBarra.size(), layoutrel_MaximoBarra);
            FConteudoBarras = Avaliar(expressao).ParaTexto();
            valor = FConteudoBarras;
        } else {
            // The callback is asked first; an invalid QVariant means it has no value, and the text
            // is then evaluated as an expression.
            if (VariavelCalculada)
                valor = VariavelCalculada(variavel.Nome, variavel.Texto);
            if (!valor.isValid())
                valor = Avaliar(variavel.Texto).ParaQVariant();
        }
        // Set one at a time in the layout's order, so a variable used in another's expression must
        // stand before it.
        FParser->SetVar(variavel.Nome, valor);
    }
}

// The totals of the layout take the current row.
void TRelatorioLayout::AcumularSomas()
{
    // A missing entry starts at 0. Must run while the detail row is still current, since the
    // expression reads its fields.
    for (const TComponenteLayout *c : std::as_const(FSomados))
        FSomas[c] += Avaliar(c->Texto).ParaNumero();
}

double TRelatorioLayout::AlturaExpandida(const TBandaLayout &banda)
{
    double altura = banda.Banda.Altura;
    // Text can only be measured on an open page; until there is one the designed height stands.
    if (!banda.Banda.Expandir || !FPaginaAtual)
        return altura;
    for (const TComponenteLayout &c : banda.Componentes) {
        if (c.Tipo != TTipoComponente::Memo || !c.Expandir)
            continue;
        const QString texto = c.Campo.isEmpty() ? c.Texto : ConjuntoDoComponente(c)->Valor(c.Campo).toString();
        const QFont fonte = FonteRelatorio(c.Fonte, c.Tamanho, c.Negrito, c.Italico);
        // The memo's top plus its text, never below the designed height: a 10 mm band with a memo
        // at 4 mm and 15 mm of text becomes 19 mm.
        altura = std::max(altura, c.Caixa.top() + FPaginaAtual->AlturaTextoRico(texto, fonte, c.Rico, c.Caixa.width()));
    }
    return altura;
}

QList<TBanda> TRelatorioLayout::Bandas()
{
    QList<TBanda> bandas;
    for (const TBandaLayout &banda : FLayout.Bandas) {
        TBanda b = banda.Banda;
        // The functions below outlive this loop, so they keep the address of the layout's own band
        // and not of the local copy.
        const TBandaLayout *origem = &banda;
        if (b.Expandir)
            b.CalcularAltura = [this, origem] { return AlturaExpandida(*origem); };
        if (!b.ImprimirSe.isEmpty()) {
            // Evaluated when the engine asks, not here, because the answer depends on the row
            // current at that moment.
            const QString condicao = b.ImprimirSe;
            b.Condicao = [this, condicao] { return Avaliar(condicao).ParaBooleano(); };
        }
        if (b.Tipo == TTipoBanda::CabecalhoGrupo && !b.Grupo.isEmpty()) {
            const QString grupo = b.Grupo;
            b.ChaveGrupo = [this, grupo] { return Avaliar(grupo).ParaQVariant(); };
        }
        if (b.Tipo == TTipoBanda::SubDetalhe) {
            b.Conjunto = Conjunto(b.Dados);
            b.LinhasDoMestre = LinhasDoMestre(b);
        }
        const bool detalhe = b.Tipo == TTipoBanda::Detalhe;
        b.Desenhar = [this, origem, detalhe](TPaginaRelatorio &pagina, const QRectF &area) {
            DesenharBanda(pagina, *origem, area);
            // Several detail bands may print for one record; the count remembered here lets the
            // first of them add the row and the others skip it.
            if (detalhe && RegistrosImpressos() != FLinhaSomada) {
                FLinhaSomada = RegistrosImpressos();
                AcumularSomas();
            }
        };
        bandas.append(b);
    }
    return bandas;
}

void TRelatorioLayout::FundoDaPagina(TPaginaRelatorio &pagina)
{
    FPaginaAtual = &pagina;
    // Set before the callback and the bands of the page, so their expressions see the new number.
    FParser->SetVar(QStringLiteral("PAGINA"), QVariant(pagina.Numero()));
    if (AoIniciarPagina)
        AoIniciarPagina(pagina);
}

void TRelatorioLayout::FimDaPagina(TPaginaRelatorio &pagina)
{
    if (AoFimDaPagina)
        AoFimDaPagina(pagina);
}

void TRelatorioLayout::DesenharBanda(TPaginaRelatorio &pagina, const TBandaLayout &banda, const QRectF &area)
{
    // List order is drawing order: a later component covers an earlier one where they overlap.
    for (const TComponenteLayout &c : banda.Componentes)
        DesenharComponente(pagina, c, area);
}

QString TRelatorioLayout::TextoSistema(const TComponenteLayout &c, const TPaginaRelatorio &pagina) const
{
    const QString tipo = c.Texto.toLower();
    QString texto;
    if (tipo == QLatin1String("pagina"))
        texto = QString::number(pagina.Numero());
    else if (tipo == QLatin1String("paginas"))
        texto = QString::number(FTotalPaginas);
    else if (tipo == QLatin1String("pagina/paginas"))
        texto = FTotalPaginas > 1 ? QStringLiteral("%1/%2").arg(pagina.Numero()).arg(FTotalPaginas)
                                  : QString::number(pagina.Numero());
    else if (tipo == QLatin1String("data"))
        texto = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    else if (tipo == QLatin1String("hora"))
        texto = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    else if (tipo == QLatin1String("registros"))
        texto = QString::number(RegistrosImpressos());
    else if (tipo == QLatin1String("titulo"))
        texto = ReportTitle;
    // The mask is applied when it has a place for the text: "Folha %1" gives "Folha 3". Any other
    // mask is ignored, and an unknown kind leaves the text empty.
    if (c.Mascara.contains(QLatin1String("%1")))
        return c.Mascara.arg(texto);
    return texto;
}

QColor TRelatorioLayout::CorDaLinha(const TComponenteLayout &c, const QString &campo, const QColor &fixa) const
{
    if (campo.isEmpty())
        return fixa;
    // The field holds a colour as text, such as "red" or "#ff0000"; a text that is no colour falls
    // back on the fixed one.
    const QColor lida = QColor::fromString(ConjuntoDoComponente(c)->Valor(campo).toString());
    return lida.isValid() ? lida : fixa;
}

void TRelatorioLayout::DesenharComponente(TPaginaRelatorio &pagina, const TComponenteLayout &c, const QRectF &area)
{
    // Component boxes are relative to their band: one at (5, 2) in a band at (10, 40) is drawn at
    // (15, 42).
    QRectF caixa = c.Caixa.translated(area.topLeft());
    // Fonts are made once per component, keyed by its address, not again for every row.
    auto achada = FFontes.constFind(&c);
    if (achada == FFontes.constEnd())
        achada = FFontes.insert(&c, FonteRelatorio(c.Fonte, c.Tamanho, c.Negrito, c.Italico));
    const QFont &fonte = *achada;
    const QColor cor = CorDaLinha(c, c.CampoCor, c.Cor);
    const QColor fundo = CorDaLinha(c, c.CampoFundo, c.Fundo);
    const auto texto = [&](const QString &escrito) {
        pagina.TextoFormatado(caixa, escrito, fonte, cor, c.Alinhamento, c.QuebrarLinhas, fundo);
    };
    const auto valorCampo = [&]() { return ConjuntoDoComponente(c)->Valor(c.Campo); };

    switch (c.Tipo) {
    case TTipoComponente::Rotulo:
        texto(c.Texto);
        break;
    case TTipoComponente::Campo:
        texto(TextoCelula(valorCampo(), c.Mascara));
        break;
    case TTipoComponente::Expressao: {
        QVariant valor;
        if (c.Somar) {
            valor = FSomas.value(&c);
            // Printing a total restarts it, so the same kind of component totals each group in a
            // group footer and each page in a page footer. Rows of 10, 20 and 5 print 35 and the
            // next row starts from 0.
            FSomas.remove(&c);
        } else {
            valor = Avaliar(c.Texto).ParaQVariant();
        }
        texto(TextoCelula(valor, c.Mascara));
        break;
    }
    case TTipoComponente::Sistema:
        texto(TextoSistema(c, pagina));
        break;
    case TTipoComponente::Memo:
        // Takes the height that AlturaExpandida won for the band: in a 19 mm area a memo at 4 mm
        // gets 15 mm, and it does not shrink below its designed height.
        if (c.Expandir)
            caixa.setHeight(std::max(c.Caixa.height(), area.height() - c.Caixa.top()));
        // TextoRico is given no background colour, so the fill is drawn first, underneath the
        // text.
        if (fundo.isValid())
            pagina.Forma(TPaginaRelatorio::TForma::Retangulo, caixa, 0, fundo, fundo);
        pagina.TextoRico(caixa, c.Campo.isEmpty() ? c.Texto : valorCampo().toString(), fonte, c.Rico, cor);
        break;
    case TTipoComponente::Imagem: {
        // Without a field the picture stored in the layout is used. Bytes that are not a readable
        // image give a null QImage.
        const QByteArray bytes = c.Campo.isEmpty() ? c.Png : valorCampo().toByteArray();
        pagina.Imagem(caixa, QImage::fromData(bytes), c.Ajuste);
        break;
    }
    case TTipoComponente::CodigoBarras: {
        // The content from a variable with the barcode prefix wins; the component's own expression
        // is used when that is empty.
        QString conteudo = FConteudoBarras;
        if (conteudo.isEmpty() && !c.Texto.isEmpty())
            conteudo = Avaliar(c.Texto).ParaTexto();
        pagina.BarrasITF(caixa, conteudo, c.LarguraFina, c.Razao);
        break;
    }
    case TTipoComponente::Forma:
        pagina.Forma(c.Forma, caixa, c.Espessura, cor, fundo);
        break;
    case TTipoComponente::CaixaMarcar:
        // The box is ticked on an exact text match, upper and lower case included: "s" does not
        // match "S".
        pagina.CaixaMarcar(caixa, valorCampo().toString() == c.ValorMarcado);
        break;
    }
}
