#include "ConjuntoDados.h"

#include "Banco.h"
#include "LeituraSomenteLeitura.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "LeitorSQL.h"
#include "Parametros.h"

#include <QDateTime>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

namespace {

bool conj_TipoInteiro(QMetaType::Type tipo)
{
    return TipoNumerico(tipo) && tipo != QMetaType::Float && tipo != QMetaType::Double;
}

// Exact match of two values as a key search needs it: numbers by value
// whatever their width, other values of different types by their text.
bool conj_ValoresIguais(const QVariant &a, const QVariant &b)
{
    if (ValorNulo(a) || ValorNulo(b))
        return ValorNulo(a) && ValorNulo(b);
    const QMetaType::Type tipoA = TipoDoValor(a);
    const QMetaType::Type tipoB = TipoDoValor(b);
    if (conj_TipoInteiro(tipoA) && conj_TipoInteiro(tipoB))
        return a.toLongLong() == b.toLongLong();
    if (TipoNumerico(tipoA) && TipoNumerico(tipoB))
        return a.toDouble() == b.toDouble();
    if (tipoA == tipoB)
        return a == b;
    return a.toString() == b.toString();
}

TCampo conj_CampoDoResultado(const QSqlField &coluna)
{
    TCampo campo;
    campo.Nome = coluna.name();
    campo.Tipo = static_cast<QMetaType::Type>(coluna.metaType().id());
    // Tamanho stays 0: the drivers report a text column's length in bytes
    // of the connection's character set on one server and in characters on
    // the other.
    if (TipoNumerico(campo.Tipo))
        campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}


// A field declared as a date over a timestamp column (a dialect 1
// database has no date type) holds the date alone.
QVariant conj_NoTipoDoCampo(const TCampo &campo, const QVariant &valor)
{
    if (campo.Tipo != QMetaType::QDate || valor.typeId() != QMetaType::QDateTime)
        return valor;
    return valor.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(valor.toDateTime().date());
}

// The depth of parentheses after one piece of the text.
int conj_Profundidade(const QString &sql, const TPecaSQL &peca, int profundidade)
{
    if (peca.Tipo != TPecaSQL::Outro || peca.Fim - peca.Inicio != 1)
        return profundidade;
    const QChar c = sql.at(peca.Inicio);
    return profundidade + (c == u'(' ? 1 : c == u')' ? -1 : 0);
}

// The piece ORDER of the last ORDER BY outside parentheses; -1 without one.
int conj_UltimaOrdem(const QString &sql, const QList<TPecaSQL> &pecas)
{
    int profundidade = 0;
    int ordem = -1;
    for (int i = 0; i < pecas.size(); ++i) {
        const TPecaSQL &peca = pecas.at(i);
        profundidade = conj_Profundidade(sql, peca, profundidade);
        if (profundidade == 0 && peca.Tipo == TPecaSQL::Palavra && peca.Texto == QLatin1String("ORDER")
            && i + 1 < pecas.size() && pecas.at(i + 1).Texto == QLatin1String("BY"))
            ordem = i;
    }
    return ordem;
}

// Puts the rows read in place of the set's rows, keeping the room the set
// already holds: a list spread over a million unread rows reuses that memory
// at the next search instead of taking fresh pages from the system, which
// cost more than the search itself.
void conj_TrocarLinhas(QList<QVariantList> &linhas, const QList<QVariantList> &novas)
{
    linhas.clear();
    linhas.append(novas);
}

// The statement without its final ORDER BY, for a summary of all its rows,
// which needs no order (and a server sorting a million rows for a sum takes
// long); empty when the text has no such clause or something follows the
// order that the summary would need (a limit, a lock, a macro).
QString conj_SemOrdenacaoFinal(const QString &sql, const TDialeto &dialeto)
{
    const QList<TPecaSQL> pecas = PecasSQL(sql, dialeto.FormasTexto());
    const int ordem = conj_UltimaOrdem(sql, pecas);
    if (ordem < 0)
        return QString();
    static const QStringList depoisProibido = {QStringLiteral("ROWS"),  QStringLiteral("LIMIT"), QStringLiteral("OFFSET"),
                                               QStringLiteral("FETCH"), QStringLiteral("FOR"),   QStringLiteral("WITH"),
                                               QStringLiteral("UNION"), QStringLiteral("PLAN"),  QStringLiteral("SELECT")};
    int profundidade = 0;
    for (int i = ordem + 2; i < pecas.size(); ++i) {
        const TPecaSQL &peca = pecas.at(i);
        if (peca.Tipo == TPecaSQL::Literal || peca.Tipo == TPecaSQL::PontoVirgula || peca.Tipo == TPecaSQL::Parametro
            || peca.Tipo == TPecaSQL::Duvidosa)
            return QString();
        profundidade = conj_Profundidade(sql, peca, profundidade);
        if (profundidade == 0 && peca.Tipo == TPecaSQL::Palavra && depoisProibido.contains(peca.Texto))
            return QString();
    }
    return sql.left(pecas.at(ordem).Inicio);
}

// The statement with more keys after those of its final ORDER BY (as
// "2, 4"), placed after the clause's last piece, before a closing ";" or a
// comment; empty when the final order is not the statement's last clause.
QString conj_ComDesempate(const QString &sql, const TDialeto &dialeto, const QString &desempate)
{
    if (conj_SemOrdenacaoFinal(sql, dialeto).isEmpty())
        return QString();
    const QList<TPecaSQL> pecas = PecasSQL(sql, dialeto.FormasTexto());
    int ultima = int(pecas.size()) - 1;
    while (ultima >= 0 && pecas.at(ultima).Tipo == TPecaSQL::PontoVirgula)
        --ultima;
    const int fim = pecas.at(ultima).Fim;
    return sql.left(fim) + QStringLiteral(", ") + desempate + sql.mid(fim);
}

// Whether the statement limits its own rows at its outer level (LIMIT,
// OFFSET, FETCH, ROWS, or FIRST/SKIP after SELECT): a page's limit cannot be
// added after it.
bool conj_LimitaAsLinhas(const QString &sql, const TDialeto &dialeto)
{
    const QList<TPecaSQL> pecas = PecasSQL(sql, dialeto.FormasTexto());
    static const QStringList limites = {QStringLiteral("LIMIT"), QStringLiteral("OFFSET"), QStringLiteral("FETCH"),
                                        QStringLiteral("ROWS")};
    int profundidade = 0;
    for (int i = 0; i < pecas.size(); ++i) {
        const TPecaSQL &peca = pecas.at(i);
        profundidade = conj_Profundidade(sql, peca, profundidade);
        if (profundidade != 0 || peca.Tipo != TPecaSQL::Palavra)
            continue;
        if (limites.contains(peca.Texto))
            return true;
        if ((peca.Texto == QLatin1String("FIRST") || peca.Texto == QLatin1String("SKIP")) && i > 0
            && pecas.at(i - 1).Texto == QLatin1String("SELECT"))
            return true;
    }
    return false;
}

// The column of the final ORDER BY when it orders by one plain column
// ([alias.]NAME [ASC|DESC]) and nothing follows it; empty otherwise.
QString conj_ColunaDaOrdem(const QString &sql, const TDialeto &dialeto, bool &descendente)
{
    const QList<TPecaSQL> pecas = PecasSQL(sql, dialeto.FormasTexto());
    const int ordem = conj_UltimaOrdem(sql, pecas);
    if (ordem < 0)
        return QString();
    QList<TPecaSQL> resto = pecas.mid(ordem + 2);
    if (!resto.isEmpty() && resto.last().Tipo == TPecaSQL::PontoVirgula)
        resto.removeLast();
    descendente = false;
    if (!resto.isEmpty() && resto.last().Tipo == TPecaSQL::Palavra
        && (resto.last().Texto == QLatin1String("ASC") || resto.last().Texto == QLatin1String("DESC"))) {
        descendente = resto.last().Texto == QLatin1String("DESC");
        resto.removeLast();
    }
    const auto ponto = [&](const TPecaSQL &peca) {
        return peca.Tipo == TPecaSQL::Outro && peca.Fim - peca.Inicio == 1 && sql.at(peca.Inicio) == u'.';
    };
    if (resto.size() == 3 && resto.at(0).Tipo == TPecaSQL::Palavra && ponto(resto.at(1)))
        resto = resto.mid(2);
    if (resto.size() != 1 || resto.first().Tipo != TPecaSQL::Palavra)
        return QString();
    return resto.first().Texto;
}

// The statement's rows numbered from 1 in its order, as KOLT_POS, beside
// its columns: where the server finds a row's position.
QString conj_Numeradas(const QString &sql)
{
    return QStringLiteral("select row_number() over () as KOLT_POS, q.* from (%1\n) q").arg(sql);
}

} // namespace

bool TipoNumerico(QMetaType::Type tipo)
{
    switch (tipo) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QMetaType::Type TipoDoValor(const QVariant &valor)
{
    return static_cast<QMetaType::Type>(valor.metaType().id());
}

bool TabelaGrande(const QString &tabela)
{
    static const QStringList grandes = {QStringLiteral("KOLT_LDIVIDA"),  QStringLiteral("KOLT_DETALHE"),
                                        QStringLiteral("KOLT_CARNES"),   QStringLiteral("KOLT_PARCELAS"),
                                        QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ROJ_PESSOA")};
    return grandes.contains(tabela.trimmed().toUpper());
}

int LinhasPorPaginaGrandes()
{
    return qMax(0, ParametroValor(QStringLiteral("PAGGRADE"), QStringLiteral("KOLT"), QStringLiteral("300")).toInt());
}

TCampo NovoCampo(const QString &nome, QMetaType::Type tipo, const QString &rotulo, bool visivel, int tamanho,
                 int largura)
{
    TCampo campo;
    campo.Nome = nome;
    campo.Tipo = tipo;
    campo.Rotulo = rotulo;
    campo.Visivel = visivel;
    campo.Tamanho = tamanho;
    campo.Largura = largura;
    return campo;
}

TConjuntoDados::TConjuntoDados(const QString &nome, QObject *dono)
    : QAbstractTableModel(dono)
{
    setObjectName(nome);
}

TConjuntoDados::~TConjuntoDados() = default;

// ---- Source

void TConjuntoDados::DefinirSQL(const QString &sql)
{
    FSQL = sql;
}

void TConjuntoDados::DefinirConexao(const QString &conexao)
{
    FConexao = conexao;
}

QString TConjuntoDados::Conexao() const
{
    return FConexao.isEmpty() ? AliasPadrao : FConexao;
}

void TConjuntoDados::DefinirParametro(const QString &nome, const QVariant &valor)
{
    FParametros.insert(nome.toUpper(), valor);
}

QVariant TConjuntoDados::Parametro(const QString &nome) const
{
    return FParametros.value(nome.toUpper());
}

void TConjuntoDados::DefinirMestre(TConjuntoDados *mestre)
{
    for (const TConjuntoDados *acima = mestre; acima; acima = acima->Mestre()) {
        if (acima == this)
            throw EKoltErro(QStringLiteral("O conjunto de dados %1 não pode ser mestre de si mesmo.").arg(objectName()));
    }
    disconnect(FLigacaoMestre);
    FMestre = mestre;
    if (mestre)
        FLigacaoMestre = connect(mestre, &TConjuntoDados::RegistroMudou, this, &TConjuntoDados::MestreMudou);
}

void TConjuntoDados::MestreMudou()
{
    if (!Ativo() || !FMestre || !FMestre->Ativo())
        return;
    // One reset of the views for the closing and the opening.
    const TControlesDesabilitados desabilitados(*this);
    Fechar();
    Abrir();
}

void TConjuntoDados::VincularParametros(TConsulta &consulta) const
{
    for (const QString &nome : NomesParametrosSQL(FSQL)) {
        const QString chave = nome.toUpper();
        if (FParametros.contains(chave)) {
            consulta.Vincular(nome, FParametros.value(chave));
            continue;
        }
        const int campoMestre = FMestre ? FMestre->IndiceCampo(nome) : -1;
        if (campoMestre >= 0) {
            consulta.Vincular(nome, FMestre->Valor(campoMestre));
            continue;
        }
        throw EKoltErro(QStringLiteral("O parâmetro %1 do conjunto de dados %2 não tem valor.").arg(nome, objectName()));
    }
}

// ---- Fields

void TConjuntoDados::AdicionarCampo(const TCampo &campo)
{
    ExigirFechado();
    if (campo.Nome.trimmed().isEmpty())
        throw EKoltErro(QStringLiteral("Campo sem nome em %1.").arg(objectName()));
    if (IndiceCampo(campo.Nome) >= 0)
        throw EKoltErro(QStringLiteral("O campo %1 já existe em %2.").arg(campo.Nome, objectName()));
    ComecarReset();
    FCampos.append(campo);
    // An amount is read right-aligned, as the columns of a result are,
    // unless the field names another alignment.
    TCampo &novo = FCampos.last();
    const bool fracao = novo.Tipo == QMetaType::Double || novo.Tipo == QMetaType::Float;
    if (fracao && novo.Alinhamento == (Qt::AlignLeft | Qt::AlignVCenter))
        novo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    TerminarReset();
}

void TConjuntoDados::RemoverCampos()
{
    ExigirFechado();
    ComecarReset();
    FCampos.clear();
    FCamposDoResultado = false;
    TerminarReset();
}

void TConjuntoDados::DefinirRotulo(const QString &nome, const QString &rotulo)
{
    const int indice = IndiceCampoExigido(nome);
    FCampos[indice].Rotulo = rotulo;
    emit headerDataChanged(Qt::Horizontal, indice, indice);
}

void TConjuntoDados::DefinirExibicao(const QString &nome, const QString &formato,
                                     std::function<QString(const QVariant &valor)> texto)
{
    const int indice = IndiceCampoExigido(nome);
    FCampos[indice].FormatoExibicao = formato;
    FCampos[indice].TextoExibicao = std::move(texto);
    if (!FLinhas.isEmpty())
        emit dataChanged(index(0, indice), index(int(FLinhas.size()) - 1, indice), {Qt::DisplayRole});
}

int TConjuntoDados::IndiceCampo(const QString &nome) const
{
    for (int i = 0; i < FCampos.size(); ++i) {
        if (FCampos.at(i).Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TConjuntoDados::IndiceCampoExigido(const QString &nome) const
{
    const int indice = IndiceCampo(nome);
    if (indice < 0)
        throw EKoltErro(QStringLiteral("Campo %1 não encontrado em %2.").arg(nome, objectName()));
    return indice;
}

const TCampo &TConjuntoDados::Campo(const QString &nome) const
{
    return FCampos.at(IndiceCampoExigido(nome));
}

// Field names separated by ";", each one required.
QList<int> TConjuntoDados::IndicesCampos(const QString &campos) const
{
    QList<int> indices;
    for (const QString &nome : campos.split(u';')) {
        if (!nome.trimmed().isEmpty())
            indices.append(IndiceCampoExigido(nome.trimmed()));
    }
    return indices;
}

QVariant TConjuntoDados::Nulo(int indice) const
{
    const QMetaType::Type tipo = FCampos.at(indice).Tipo;
    return tipo == QMetaType::UnknownType ? QVariant() : QVariant(QMetaType(tipo));
}

// The value as the field keeps it: a null of the field's type for null (and
// for an empty text in a field that is not text), else converted.
QVariant TConjuntoDados::Convertido(int indice, const QVariant &valor) const
{
    const TCampo &campo = FCampos.at(indice);
    if (ValorNulo(valor))
        return Nulo(indice);
    if (campo.Tipo == QMetaType::UnknownType || TipoDoValor(valor) == campo.Tipo)
        return valor;
    if (campo.Tipo != QMetaType::QString && TipoDoValor(valor) == QMetaType::QString && valor.toString().isEmpty())
        return Nulo(indice);
    QVariant convertido = valor;
    if (!convertido.convert(QMetaType(campo.Tipo)))
        throw EErroConversao(QStringLiteral("\"%1\" não é um valor válido para o campo %2.")
                                 .arg(valor.toString(), campo.RotuloExibido()));
    return convertido;
}

// ---- Opening and closing

void TConjuntoDados::Abrir()
{
    if (Ativo())
        return;
    if (FSQL.trimmed().isEmpty())
        throw EKoltErro(QStringLiteral("O conjunto de dados %1 não tem SQL para abrir.").arg(objectName()));

    AbrirPrimeiraPagina();
    // The first page came without the key after the order: read it again
    // with it, so that the next pages follow it.
    if (!FTodasLidas && AprenderDesempate())
        LerDeNovo(FLinhasPorPagina, false);
    AgendarContagem();
}

// The count of a data set opened with rows on demand, once the event loop
// has shown the first page (see DefinirContagemAdiada).
void TConjuntoDados::AgendarContagem()
{
    if (!FContagemAdiada || FTodasLidas || FEspalhado)
        return;
    QTimer::singleShot(0, this, [this, abertura = FAberturas] { ContarAgendada(abertura); });
}

// Nothing when the data set was closed or reopened since the count was
// asked (the new opening asks its own), or was counted meanwhile. A failure
// reaches nobody here, in the event loop: whoever needs the count later
// asks again and sees it.
void TConjuntoDados::ContarAgendada(quint64 abertura)
{
    if (abertura != FAberturas || !Ativo() || FTodasLidas || (FEspalhado && !FProvisorio))
        return;
    try {
        Espalhar();
    } catch (const EKoltErro &) {
    }
}

void TConjuntoDados::AbrirPrimeiraPagina()
{
    std::optional<TLeituraSomenteLeitura> leitura;
    leitura.emplace(Conexao(), FLinhasPorPagina > 0);
    TConsulta consulta(Conexao());
    consulta.Query().setForwardOnly(true);
    consulta.Preparar(SQLDesde(0, FLinhasPorPagina));
    VincularParametros(consulta);
    consulta.Executar();

    // The fields, and for each one the column of the result it reads.
    const QSqlRecord registro = consulta.Registro();
    QList<TCampo> campos = FCampos;
    QList<int> colunas;
    const bool doResultado = campos.isEmpty();
    if (doResultado) {
        for (int coluna = 0; coluna < registro.count(); ++coluna) {
            campos.append(conj_CampoDoResultado(registro.field(coluna)));
            colunas.append(coluna);
        }
    } else {
        for (const TCampo &campo : campos) {
            const int coluna = registro.indexOf(campo.Nome);
            if (campo.Calculo) {
                colunas.append(-1);
                continue;
            }
            if (coluna < 0)
                throw EKoltErro(QStringLiteral("Campo %1 não encontrado no resultado de %2.").arg(campo.Nome, objectName()));
            colunas.append(coluna);
        }
    }
    const QList<QVariantList> linhas = LerLinhas(consulta, campos, colunas);
    // The views and the windows hear of the new rows after the reading.
    consulta.Query().finish();
    leitura.reset();

    ComecarReset();
    FCampos = campos;
    FCamposDoResultado = doResultado;
    FColunas = colunas;
    FColunasResultado.clear();
    for (const int coluna : colunas)
        FColunasResultado.append(coluna < 0 ? QString() : registro.fieldName(coluna));
    conj_TrocarLinhas(FLinhas, linhas);
    FLidasDoServidor = int(linhas.size());
    FTodasLidas = FLinhasPorPagina <= 0 || linhas.size() < FLinhasPorPagina;
    FUltimaLida = linhas.isEmpty() ? QVariantList() : linhas.last();
    FAlteradasEmMemoria = false;
    FEspalhado = false;
    FProvisorio = false;
    FNaoLidas = 0;
    FInseridas.clear();
    FFalhaAoLer = false;
    FEdicao.clear();
    FEstado = TEstadoDados::Navegacao;
    FLinha = linhas.isEmpty() ? -1 : 0;
    FInicio = true;
    FFim = linhas.isEmpty();
    CalcularCampos();
    TerminarReset();
    AvisarRegistroMudou();
}

// The SQL from the row deslocamento on, at most quantidade rows (0: all).
QString TConjuntoDados::SQLDesde(int deslocamento, int quantidade) const
{
    if (quantidade <= 0 && deslocamento <= 0)
        return FSQL;
    const QString sql = SQLPaginavel();
    const TDialeto dialeto = TDialeto::DaConexao(Conexao());
    // On a line of its own: the text may end in a line comment.
    return sql + u'\n' + (quantidade > 0 ? dialeto.LimitaLinhas(quantidade, deslocamento) : dialeto.PulaLinhas(deslocamento));
}

// The SQL without a closing ";", as a derived table when it limits its own
// rows, so that a page's limit can follow it.
QString TConjuntoDados::SQLPaginavel() const
{
    QString sql = FSQL.trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    const TDialeto dialeto = TDialeto::DaConexao(Conexao());
    if (conj_LimitaAsLinhas(PadronizaSQLFirebirdPostgres(sql, dialeto), dialeto))
        return QStringLiteral("select * from (\n%1\n) q").arg(sql);
    const QString desempate = Desempate();
    const QString comDesempate = desempate.isEmpty() ? QString() : conj_ComDesempate(sql, dialeto, desempate);
    return comDesempate.isEmpty() ? sql : comDesempate;
}

// Rows of the same value in the order come in any order the server likes,
// and a server sorting for a page (the first rows of a sort) may give them
// in another order than for the next page, which would then repeat or skip
// rows. When the order is not by the key alone, the pages order those rows
// by the key as well: the key columns' places in the result ("2, 4"),
// known once the statement was run. Empty when nothing is to be added.
QString TConjuntoDados::Desempate(const QString &direcao) const
{
    if (FLinhasPorPagina <= 0 || FDesempate.isEmpty() || FDesempateDe != FSQL + u'\n' + FCamposChave)
        return QString();
    if (direcao.isEmpty())
        return FDesempate;
    QStringList colunas = FDesempate.split(QStringLiteral(", "));
    for (QString &coluna : colunas)
        coluna += u' ' + direcao;
    return colunas.join(QStringLiteral(", "));
}

// Learns the key columns' places in the result just read (see Desempate).
// True when they were not known for this statement before.
bool TConjuntoDados::AprenderDesempate()
{
    const QString de = FSQL + u'\n' + FCamposChave;
    if (FDesempateDe == de)
        return false;
    FDesempateDe = de;
    FDesempate.clear();
    if (FLinhasPorPagina <= 0 || FCamposChave.trimmed().isEmpty() || OrdemPelaChave() >= 0)
        return false;
    QStringList colunas;
    for (const int campo : IndicesDoMarcador()) {
        if (FColunas.value(campo, -1) < 0)
            return false;
        colunas.append(QString::number(FColunas.at(campo) + 1));
    }
    const TDialeto dialeto = TDialeto::DaConexao(Conexao());
    const QString sql = FSQL.trimmed();
    if (conj_LimitaAsLinhas(PadronizaSQLFirebirdPostgres(sql, dialeto), dialeto)
        || conj_ComDesempate(sql, dialeto, colunas.join(QStringLiteral(", "))).isEmpty())
        return false;
    FDesempate = colunas.join(QStringLiteral(", "));
    return true;
}

QVariantList TConjuntoDados::LinhaDaConsulta(const TConsulta &consulta, const QList<TCampo> &campos,
                                             const QList<int> &colunas)
{
    QVariantList linha;
    linha.reserve(colunas.size());
    for (int i = 0; i < colunas.size(); ++i)
        linha.append(colunas.at(i) < 0 ? QVariant(QMetaType(campos.at(i).Tipo))
                                       : conj_NoTipoDoCampo(campos.at(i), consulta.Valor(colunas.at(i))));
    return linha;
}

namespace {

// Texts that repeat down a column (a module, a state, a description) kept
// once: the rows of a large result then share one copy of each instead of
// holding one per row. Only short texts, and only the first distinct ones
// of each column, are kept.
class conj_TextosRepetidos
{
public:
    void Compartilhar(QVariantList &linha)
    {
        if (FPorColuna.size() < linha.size())
            FPorColuna.resize(linha.size());
        for (int i = 0; i < linha.size(); ++i) {
            QVariant &valor = linha[i];
            if (valor.typeId() != QMetaType::QString || valor.isNull())
                continue;
            const QString *texto = static_cast<const QString *>(valor.constData());
            if (texto->size() > TamanhoMaximo)
                continue;
            QSet<QString> &textos = FPorColuna[i];
            const auto guardado = textos.constFind(*texto);
            if (guardado != textos.constEnd())
                valor = QVariant(*guardado);
            else if (textos.size() < Quantos)
                textos.insert(*texto);
        }
    }

private:
    static constexpr int TamanhoMaximo = 60;
    static constexpr int Quantos = 256;
    QList<QSet<QString>> FPorColuna;
};

} // namespace

// The rows of the result, up to the first one parar accepts (then parou).
QList<QVariantList> TConjuntoDados::LerLinhas(TConsulta &consulta, const QList<TCampo> &campos,
                                              const QList<int> &colunas, const TParada &parar, bool *parou)
{
    QList<QVariantList> linhas;
    conj_TextosRepetidos repetidos;
    while (consulta.Proximo()) {
        linhas.append(LinhaDaConsulta(consulta, campos, colunas));
        repetidos.Compartilhar(linhas.last());
        if (parar && parar(linhas.last())) {
            *parou = true;
            break;
        }
    }
    return linhas;
}

// Reads the next rows of the SQL, at most quantidade (0: all that are left),
// after the rows in memory. Const because reading more rows changes what
// is in memory, not what the data set is: its rows are the SQL's rows, and
// the questions that must see them all (Quantidade, MarcadorValido) read.
//
// A page starts one row early, at the last row read: when that row is not
// there any more, rows before it were added or deleted since, and the
// page would skip or repeat rows. Then the rows are read again from the
// first one (true), unless rows in memory hold changes, which a new reading
// would lose: EKoltErro.
bool TConjuntoDados::LerMais(int quantidade, const TParada &parar) const
{
    if (!Ativo() || FTodasLidas)
        return false;
    auto *eu = const_cast<TConjuntoDados *>(this);
    if (FEspalhado) {
        // Pages come by LerPagina; here only the whole rest, in one reading
        // of every row that checks the rows read on the way.
        if (quantidade > 0)
            return false;
        if (FProvisorio) {
            Espalhar();
            // Rows read again from the first one: they are all new.
            if (!FEspalhado) {
                LerMais(0, parar);
                return true;
            }
        }
        const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
        TConsulta consulta(Conexao());
        consulta.Query().setForwardOnly(true);
        consulta.Preparar(SQLDesde(0, 0));
        VincularParametros(consulta);
        consulta.Executar();
        QList<QVariantList> linhas = FLinhas;
        int inserida = 0;
        for (int linha = 0; linha < linhas.size(); ++linha) {
            if (inserida < FInseridas.size() && FInseridas.at(inserida) == linha) {
                ++inserida;
                continue;
            }
            const bool confere = consulta.Proximo();
            const QVariantList lida = confere ? LinhaDaConsulta(consulta, FCampos, FColunas) : QVariantList();
            if (!confere || (!linhas.at(linha).isEmpty() && !MesmaLinha(lida, linhas.at(linha)))) {
                consulta.Query().finish();
                return eu->LerDeNovo(0, true);
            }
            if (linhas.at(linha).isEmpty())
                linhas[linha] = lida;
        }
        if (consulta.Proximo()) {
            consulta.Query().finish();
            return eu->LerDeNovo(0, true);
        }
        eu->FLinhas = linhas;
        eu->FNaoLidas = 0;
        eu->FTodasLidas = true;
        eu->CalcularCampos();
        if (!ControlesDesabilitados() && !FLinhas.isEmpty() && !FCampos.isEmpty())
            emit eu->dataChanged(index(0, 0), index(int(FLinhas.size()) - 1, int(FCampos.size()) - 1));
        return false;
    }
    if (quantidade > 0 && LerMaisPelaChave(quantidade, parar))
        return false;
    const bool sobreposta = FLidasDoServidor > 0;
    const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
    TConsulta consulta(Conexao());
    consulta.Query().setForwardOnly(true);
    consulta.Preparar(SQLDesde(FLidasDoServidor - int(sobreposta), quantidade > 0 ? quantidade + int(sobreposta) : 0));
    VincularParametros(consulta);
    consulta.Executar();
    if (sobreposta) {
        if (!consulta.Proximo() || !MesmaLinha(LinhaDaConsulta(consulta, FCampos, FColunas), FUltimaLida)) {
            consulta.Query().finish();
            return eu->LerDeNovo(FLidasDoServidor + qMax(quantidade, 0), quantidade <= 0);
        }
    }
    bool parou = false;
    const QList<QVariantList> novas = LerLinhas(consulta, FCampos, FColunas, parar, &parou);
    AcrescentarLidas(novas, !parou && (quantidade <= 0 || novas.size() < quantidade));
    return false;
}

// Reads the next quantidade rows by the value of the SQL's order: the rows
// after the last one read, which the server finds through the order's index
// in the time of one page, however far down (skipping the rows before them
// costs as many rows as were read). Rows added or deleted before the rows
// read do not shift the next ones. The order by the key alone needs its
// value; an order by a column of repeated values, paged by the key as well
// (Desempate), its value and the key's. False, with nothing read, where the
// order is neither, the last row read has no such values, or the server
// gave fewer rows while rows without a value in the order may still follow:
// the caller reads by position.
bool TConjuntoDados::LerMaisPelaChave(int quantidade, const TParada &parar) const
{
    bool descendente = false;
    int campo = OrdemPelaChave(&descendente);
    int chave = -1;   // the key, after a column of repeated values
    if (campo < 0) {
        const QList<int> indices = IndicesDoMarcador();
        campo = OrdemSimples(&descendente);
        if (campo < 0 || Desempate().isEmpty() || indices.size() != 1 || !AgregavelNoServidor(indices.first()))
            return false;
        chave = indices.first();
    }
    if (FUltimaLida.isEmpty() || ValorNulo(FUltimaLida.at(campo)) || (chave >= 0 && ValorNulo(FUltimaLida.at(chave))))
        return false;
    const TDialeto dialeto = TDialeto::DaConexao(Conexao());
    const QString coluna = QStringLiteral("q.\"%1\"").arg(FColunasResultado.at(campo));
    const QString direcao = descendente ? QStringLiteral("desc") : QStringLiteral("asc");
    QString onde = QStringLiteral("%1 %2 :KOLT_LIMITE").arg(coluna, descendente ? QStringLiteral("<") : QStringLiteral(">"));
    QString ordem = QStringLiteral("%1 %2").arg(coluna, direcao);
    if (chave >= 0) {
        // The rows of the same value after the key read, then the next
        // values; the first condition lets the server start at the value.
        const QString colunaChave = QStringLiteral("q.\"%1\"").arg(FColunasResultado.at(chave));
        onde = QStringLiteral("%1 %2= :KOLT_LIMITE and (%3 or %4 > :KOLT_CHAVE)")
                   .arg(coluna, descendente ? QStringLiteral("<") : QStringLiteral(">"), onde, colunaChave);
        ordem += QStringLiteral(", %1 asc").arg(colunaChave);
    }
    bool parou = false;
    const QList<QVariantList> novas = LerPorValor(onde, ordem, quantidade, FUltimaLida.at(campo),
                                                  chave >= 0 ? FUltimaLida.at(chave) : QVariant(), parar, &parou);
    const bool ultimas = !parou && novas.size() < quantidade;
    // Nulls sort after every value on one server and before it on the other.
    if (ultimas && dialeto.NulosPrimeiro() == descendente)
        return false;
    AcrescentarLidas(novas, ultimas);
    return true;
}

// The rows of the SQL that meet onde, in the order ordem, at most quantidade:
// a page found by a value of the order (bound as KOLT_LIMITE) and of the key
// (KOLT_CHAVE, when given). The statement goes without its own order: the
// page orders by the same column, and an inner order would keep the server
// from reading the column's index backwards (a page before a row far down
// sorted every row before it).
QList<QVariantList> TConjuntoDados::LerPorValor(const QString &onde, const QString &ordem, int quantidade,
                                                const QVariant &limite, const QVariant &chave, const TParada &parar,
                                                bool *parou) const
{
    const TDialeto dialeto = TDialeto::DaConexao(Conexao());
    const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
    TConsulta consulta(Conexao());
    consulta.Query().setForwardOnly(true);
    consulta.Preparar(QStringLiteral("select * from (%1\n) q where %2 order by %3\n%4")
                          .arg(conj_SemOrdenacaoFinal(FSQL, dialeto), onde, ordem, dialeto.LimitaLinhas(quantidade)));
    VincularParametros(consulta);
    consulta.Vincular(QStringLiteral("KOLT_LIMITE"), limite);
    if (chave.isValid())
        consulta.Vincular(QStringLiteral("KOLT_CHAVE"), chave);
    consulta.Executar();
    return LerLinhas(consulta, FCampos, FColunas, parar, parou);
}

// Appends the rows read from the server after the rows in memory.
void TConjuntoDados::AcrescentarLidas(const QList<QVariantList> &novas, bool ultimas) const
{
    auto *eu = const_cast<TConjuntoDados *>(this);
    eu->FLidasDoServidor += int(novas.size());
    eu->FTodasLidas = ultimas;
    if (novas.isEmpty())
        return;
    eu->FUltimaLida = novas.last();
    const int primeira = int(FLinhas.size());
    const bool avisar = !ControlesDesabilitados();
    if (avisar) {
        ++eu->FMudancasEmCurso;
        eu->beginInsertRows(QModelIndex(), primeira, primeira + int(novas.size()) - 1);
    }
    eu->FLinhas.append(novas);
    eu->CalcularCampos(primeira);
    if (avisar) {
        eu->endInsertRows();
        --eu->FMudancasEmCurso;
    }
}

// Whether a row of the SQL is a row read before (the last row read, a
// row beside a page), as it was read: by the key fields when there are
// some, else by every column.
bool TConjuntoDados::MesmaLinha(const QVariantList &linha, const QVariantList &outra) const
{
    QList<int> indices = IndicesDoMarcador();
    for (int i = 0; i < indices.size(); ++i) {
        const int campo = indices.at(i);
        if (FColunas.value(campo, -1) >= 0 && !conj_ValoresIguais(linha.at(campo), outra.value(campo)))
            return false;
    }
    return true;
}

// Reads the first linhas rows of the SQL again (todas: every row) in place
// of the rows in memory; the current row stays by its bookmark.
bool TConjuntoDados::LerDeNovo(int linhas, bool todas)
{
    if (FEstado != TEstadoDados::Navegacao || FAlteradasEmMemoria)
        throw EKoltErro(QStringLiteral("Os registros de %1 mudaram no banco de dados enquanto eram lidos; "
                                       "grave as alterações e atualize a consulta.").arg(objectName()));
    const TMarcador marcador = Marcador();
    const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
    TConsulta consulta(Conexao());
    consulta.Query().setForwardOnly(true);
    consulta.Preparar(SQLDesde(0, todas ? 0 : linhas));
    VincularParametros(consulta);
    consulta.Executar();
    const QList<QVariantList> novas = LerLinhas(consulta, FCampos, FColunas);

    ComecarReset();
    conj_TrocarLinhas(FLinhas, novas);
    FEspalhado = false;
    FProvisorio = false;
    FNaoLidas = 0;
    FInseridas.clear();
    FLidasDoServidor = int(novas.size());
    FTodasLidas = todas || novas.size() < linhas;
    FFalhaAoLer = false;
    FUltimaLida = novas.isEmpty() ? QVariantList() : novas.last();
    CalcularCampos();
    const QList<int> indices = IndicesDoMarcador();
    const int linha = marcador.size() == indices.size() ? ProcurarLinha(indices, marcador, 0) : -1;
    FLinha = linha >= 0 ? linha : (FLinhas.isEmpty() ? -1 : 0);
    FInicio = FLinha <= 0;
    FFim = FLinhas.isEmpty();
    TerminarReset();
    AvisarRegistroMudou();
    return true;
}

// Reads until the row (from 0) is in memory, or the SQL has no more rows:
// the rows before it when it is near the rows read, else its page alone.
// The row's number afterwards: before the count, a row the rows read
// cannot reach by value waits for the count, which may move it.
int TConjuntoDados::LerAte(int linha) const
{
    if (FTodasLidas || linha < 0)
        return linha;
    if (FProvisorio && linha < FLinhas.size() && !LerPagina(linha, false))
        linha = ConfirmarContagem(linha);
    if (!FEspalhado && Longe(linha))
        Espalhar();
    if (FEspalhado)
        LerPagina(linha, true);
    else if (linha >= FLinhas.size())
        LerMais(qMax(linha + 1 - int(FLinhas.size()), FLinhasPorPagina));
    return linha;
}

// A row more than a few pages below the rows read: reading the rows before
// it would cost more than asking the server.
bool TConjuntoDados::Longe(int linha) const
{
    return FLinhasPorPagina > 0 && linha >= FLinhas.size() + 4 * qlonglong(FLinhasPorPagina);
}

// The row's place among the server's rows (the rows inserted in memory
// before it left out), and back.
int TConjuntoDados::PosicaoServidor(int linha) const
{
    int antes = 0;
    while (antes < FInseridas.size() && FInseridas.at(antes) < linha)
        ++antes;
    return linha - antes;
}

int TConjuntoDados::LinhaDaPosicao(int posicao) const
{
    int linha = posicao;
    for (const int inserida : FInseridas)
        if (inserida <= linha)
            ++linha;
    return linha;
}

// The server counts the rows; every row not read yet takes its place, empty,
// after the rows read.
void TConjuntoDados::Espalhar(qlonglong total) const
{
    if ((FEspalhado && !FProvisorio) || FTodasLidas)
        return;
    auto *eu = const_cast<TConjuntoDados *>(this);
    if (total < 0) {
        const QString semOrdem = conj_SemOrdenacaoFinal(FSQL, TDialeto::DaConexao(Conexao()));
        const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
        TConsulta consulta(Conexao());
        consulta.Preparar(QStringLiteral("select count(*) from (%1\n) q").arg(semOrdem.isEmpty() ? SQLPaginavel() : semOrdem));
        VincularParametros(consulta);
        consulta.Executar();
        total = consulta.Proximo() ? consulta.Valor(0).toLongLong() : 0;
        consulta.Query().finish();
    }
    if (FProvisorio) {
        AjustarLacuna(total);
        return;
    }
    const int faltam = int(qBound<qlonglong>(0, total - FLidasDoServidor, std::numeric_limits<int>::max() - FLinhas.size()));
    eu->FEspalhado = true;
    const int primeira = int(FLinhas.size());
    if (faltam > 0) {
        const bool avisar = !ControlesDesabilitados();
        if (avisar) {
            ++eu->FMudancasEmCurso;
            eu->beginInsertRows(QModelIndex(), primeira, primeira + faltam - 1);
        }
        eu->FLinhas.resize(primeira + faltam);
        if (avisar) {
            eu->endInsertRows();
            --eu->FMudancasEmCurso;
        }
    }
    eu->FNaoLidas = faltam;
    eu->FTodasLidas = faltam == 0;
}

// The count came for rows spread before it (FProvisorio): the empty rows
// before FAncora become as many as the server's rows leave there, the rows
// read keeping their values and the current row its own. When fewer rows
// are left than were read from both ends, the rows changed since: they are
// read again (Recomecar).
void TConjuntoDados::AjustarLacuna(qlonglong total) const
{
    auto *eu = const_cast<TConjuntoDados *>(this);
    const qlonglong diferenca = total - (FLinhas.size() - FInseridas.size());
    const int ancora = FAncora;
    const int linha = FLinha;
    const bool avisar = !ControlesDesabilitados();
    eu->FProvisorio = false;
    if (diferenca > 0) {
        const int mais = int(qMin<qlonglong>(diferenca, std::numeric_limits<int>::max() - FLinhas.size()));
        if (avisar) {
            ++eu->FMudancasEmCurso;
            eu->beginInsertRows(QModelIndex(), ancora, ancora + mais - 1);
        }
        eu->FLinhas.insert(ancora, mais, QVariantList());
        eu->FNaoLidas += mais;
        for (int &inserida : eu->FInseridas)
            inserida += inserida >= ancora ? mais : 0;
        eu->FLinha += FLinha >= ancora ? mais : 0;
        if (avisar) {
            eu->endInsertRows();
            --eu->FMudancasEmCurso;
        }
    } else if (diferenca < 0) {
        const int menos = int(qMin<qlonglong>(-diferenca, ancora));
        bool vazias = menos == -diferenca;
        for (int k = ancora - menos; k < ancora && vazias; ++k)
            vazias = FLinhas.at(k).isEmpty() && !FInseridas.contains(k);
        if (!vazias) {
            Recomecar();
            return;
        }
        if (avisar) {
            ++eu->FMudancasEmCurso;
            eu->beginRemoveRows(QModelIndex(), ancora - menos, ancora - 1);
        }
        eu->FLinhas.remove(ancora - menos, menos);
        eu->FNaoLidas -= menos;
        for (int &inserida : eu->FInseridas)
            inserida -= inserida >= ancora ? menos : 0;
        eu->FLinha -= FLinha >= ancora ? menos : 0;
        if (avisar) {
            eu->endRemoveRows();
            --eu->FMudancasEmCurso;
        }
    }
    eu->FTodasLidas = FNaoLidas == 0;
    if (FLinha != linha)
        eu->AvisarRegistroMudou();
}

// Takes the count of rows spread before it; the row's number afterwards
// (the row itself when it was read, else the row that took its place).
int TConjuntoDados::ConfirmarContagem(int linha) const
{
    const int ancora = FAncora;
    const int antes = int(FLinhas.size());
    Espalhar();
    if (!FEspalhado || linha < ancora)
        return linha;
    return qMax(ancora, linha + int(FLinhas.size()) - antes);
}

// Reads the page of rows not read yet around the row, with the row read
// just before and after it when there is one, to see that no row was added
// or deleted before them since. When one was: with podeRecomecar the rows
// are read again from the first page (Recomecar); else nothing is read and
// views stop asking (false).
bool TConjuntoDados::LerPagina(int linha, bool podeRecomecar) const
{
    if (!FEspalhado || linha < 0 || linha >= FLinhas.size() || LinhaLida(linha))
        return true;
    auto *eu = const_cast<TConjuntoDados *>(this);
    // The run of rows not read around the row: rows of the server one after
    // the other.
    int inicio = linha;
    int fim = linha + 1;
    while (inicio > 0 && FLinhas.at(inicio - 1).isEmpty())
        --inicio;
    while (fim < FLinhas.size() && FLinhas.at(fim).isEmpty())
        ++fim;
    const int pagina = qMax(FLinhasPorPagina, 1);
    if (FProvisorio) {
        // Before the count, rows only by value next to a row read, and
        // never the whole run between the rows read from the first one and
        // those placed from the end: its length is a guess.
        if (fim <= FAncora && fim - inicio <= pagina)
            return false;
        return LerPorChave(inicio, fim, linha) > 0;
    }
    if (LerPorChave(inicio, fim, linha) > 0)
        return true;
    const int de = qMax(inicio, qMin(linha - pagina / 2, fim - pagina));
    const int ate = qMin(fim, de + pagina);
    const int antes = de == inicio && de > 0 && !FInseridas.contains(de - 1) ? 1 : 0;
    const int depois = ate == fim && ate < FLinhas.size() && !FInseridas.contains(ate) ? 1 : 0;

    const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
    TConsulta consulta(Conexao());
    consulta.Query().setForwardOnly(true);
    consulta.Preparar(SQLDesde(PosicaoServidor(de) - antes, ate - de + antes + depois));
    VincularParametros(consulta);
    consulta.Executar();
    QList<QVariantList> lidas = LerLinhas(consulta, FCampos, FColunas);
    bool confere = lidas.size() == ate - de + antes + depois;
    if (confere && antes)
        confere = MesmaLinha(lidas.first(), FLinhas.at(de - 1));
    if (confere && depois)
        confere = MesmaLinha(lidas.last(), FLinhas.at(ate));
    if (!confere) {
        if (!podeRecomecar) {
            eu->FFalhaAoLer = true;
            return false;
        }
        Recomecar();
        return false;
    }
    for (int k = 0; k < ate - de; ++k)
        eu->FLinhas[de + k] = lidas.at(k + antes);
    eu->FNaoLidas -= ate - de;
    eu->FTodasLidas = FNaoLidas == 0;
    eu->CalcularCampos(de, ate);
    if (!ControlesDesabilitados() && !FCampos.isEmpty())
        emit eu->dataChanged(index(de, 0), index(ate - 1, int(FCampos.size()) - 1));
    return true;
}

// The field the SQL's order runs by, when the order is one plain column of
// the result (and the statement does not limit its rows); -1 otherwise.
int TConjuntoDados::OrdemSimples(bool *descendente) const
{
    bool desc = false;
    const QString coluna = conj_ColunaDaOrdem(FSQL, TDialeto::DaConexao(Conexao()), desc);
    if (coluna.isEmpty() || conj_SemOrdenacaoFinal(FSQL, TDialeto::DaConexao(Conexao())).isEmpty())
        return -1;
    for (int campo = 0; campo < FColunasResultado.size(); ++campo) {
        if (FColunasResultado.at(campo).compare(coluna, Qt::CaseInsensitive) == 0 && AgregavelNoServidor(campo)) {
            if (descendente)
                *descendente = desc;
            return campo;
        }
    }
    return -1;
}

// The key field when the SQL's order is by it alone (OrdemSimples): no two
// rows share its value, so the rows after a value are the rows after the
// row that holds it. -1 otherwise (a column of repeated values, or no key).
int TConjuntoDados::OrdemPelaChave(bool *descendente) const
{
    if (FCamposChave.trimmed().isEmpty())
        return -1;
    const int campo = OrdemSimples(descendente);
    return campo >= 0 && IndicesDoMarcador() == QList<int>{campo} ? campo : -1;
}

// With an order by the key, the rows of the run not read (inicio to
// fim) next to a row read are found by its value through the order's
// index, not by skipping every row before them: the page after the row
// read before the run, or before the row read after it. The rows placed
// (0: the order is not simple, no row read is near, or the server gave
// fewer rows than the run holds, as with nulls: the caller reads by
// position).
int TConjuntoDados::LerPorChave(int inicio, int fim, int linha) const
{
    bool descendente = false;
    const int campo = OrdemPelaChave(&descendente);
    const int pagina = qMax(FLinhasPorPagina, 1);
    if (campo < 0)
        return 0;
    const bool depoisDeLida = inicio > 0 && !FInseridas.contains(inicio - 1) && linha - inicio < pagina
                              && !ValorNulo(FLinhas.at(inicio - 1).at(campo));
    const bool antesDeLida = !depoisDeLida && fim < FLinhas.size() && !FInseridas.contains(fim) && fim - linha <= pagina
                             && !ValorNulo(FLinhas.at(fim).at(campo));
    if (!depoisDeLida && !antesDeLida)
        return 0;
    const int quantidade = qMin(pagina, fim - inicio);
    const QVariant limite = depoisDeLida ? FLinhas.at(inicio - 1).at(campo) : FLinhas.at(fim).at(campo);
    // Forward in the order after the row read, or backward before it.
    return LerFaixaPorValor(depoisDeLida ? inicio : fim - quantidade, quantidade, limite, depoisDeLida, false);
}

// Reads quantidade rows not read, from the row de on, by the value of the
// order's column: the rows after limite in the order (depois) or before it
// (incluso: limite's own rows too). 0 when the server gives another count.
int TConjuntoDados::LerFaixaPorValor(int de, int quantidade, const QVariant &limite, bool depois, bool incluso) const
{
    bool descendente = false;
    const int campo = OrdemSimples(&descendente);
    if (campo < 0 || quantidade <= 0)
        return 0;
    const bool maiores = depois != descendente;
    const bool depoisDeLida = depois;
    const QString coluna = QStringLiteral("q.\"%1\"").arg(FColunasResultado.at(campo));
    const QString direcao = maiores ? QStringLiteral("asc") : QStringLiteral("desc");
    QString ordem = QStringLiteral("%1 %2").arg(coluna, direcao);
    if (!Desempate().isEmpty())
        ordem += QStringLiteral(", ") + Desempate(direcao);
    const QString onde = QStringLiteral("%1 %2 :KOLT_LIMITE")
                             .arg(coluna, (maiores ? QStringLiteral(">") : QStringLiteral("<")) + (incluso ? QStringLiteral("=") : QString()));
    QList<QVariantList> lidas = LerPorValor(onde, ordem, quantidade, limite);
    if (lidas.size() != quantidade)
        return 0;
    for (int k = 0; k < quantidade; ++k)
        if (LinhaLida(de + k))
            return 0;
    auto *eu = const_cast<TConjuntoDados *>(this);
    if (!depoisDeLida)
        std::reverse(lidas.begin(), lidas.end());
    for (int k = 0; k < quantidade; ++k)
        eu->FLinhas[de + k] = lidas.at(k);
    // Rows read back from a row placed from the end are in their places from the end too.
    if (FProvisorio && !depoisDeLida && de + quantidade >= FAncora)
        eu->FAncora = qMin(FAncora, de);
    eu->FNaoLidas -= quantidade;
    eu->FTodasLidas = FNaoLidas == 0;
    eu->CalcularCampos(de, de + quantidade);
    if (!ControlesDesabilitados() && !FCampos.isEmpty())
        emit eu->dataChanged(index(de, 0), index(de + quantidade - 1, int(FCampos.size()) - 1));
    return quantidade;
}

// Rows were added or deleted on the server among the rows read: the first
// page is read again and the current row found again by its bookmark.
// EKoltErro when rows in memory hold changes.
void TConjuntoDados::Recomecar() const
{
    auto *eu = const_cast<TConjuntoDados *>(this);
    if (FRecomecos > 0)
        throw EKoltErro(QStringLiteral("Os registros de %1 mudaram no banco de dados enquanto eram lidos; "
                                       "atualize a consulta.").arg(objectName()));
    const TMarcador marcador = Marcador();
    ++FRecomecos;
    try {
        eu->LerDeNovo(FLinhasPorPagina, FLinhasPorPagina <= 0);
        const QList<int> indices = IndicesDoMarcador();
        if (!marcador.isEmpty() && marcador.size() == indices.size() && Marcador() != marcador) {
            const int linha = ProcurarLendo(indices, marcador);
            if (linha >= 0)
                eu->MoverPara(linha, false, false);
        }
    } catch (...) {
        --FRecomecos;
        throw;
    }
    --FRecomecos;
}

// Whether the server can compare the fields: plain columns of the result.
bool TConjuntoDados::BuscavelNoServidor(const QList<int> &indices) const
{
    for (const int indice : indices)
        if (!AgregavelNoServidor(indice))
            return false;
    return !indices.isEmpty();
}

// The place (from 0) among the SQL's rows of the first row whose fields
// hold the values, as the server compares them; -1 when there is none.
int TConjuntoDados::PosicaoNoServidor(const QList<int> &indices, const QVariantList &valores) const
{
    QStringList condicoes;
    QVariantList vinculos;
    for (int k = 0; k < indices.size(); ++k) {
        // A value that is not of the field's type matches no row (a text
        // that is not a number in a number field); bound as it is, the
        // server would refuse the statement.
        QVariant valor = valores.at(k);
        const QMetaType::Type tipo = FCampos.at(indices.at(k)).Tipo;
        if (!ValorNulo(valor) && tipo != QMetaType::UnknownType && TipoDoValor(valor) != tipo
            && !valor.convert(QMetaType(tipo)))
            return -1;
        vinculos.append(valor);
        // The name is the result's own, checked by NomeSQL (BuscavelNoServidor).
        const QString coluna = QStringLiteral("r.\"%1\"").arg(FColunasResultado.at(indices.at(k)));
        condicoes.append(ValorNulo(valor) ? coluna + QStringLiteral(" is null")
                                          : QStringLiteral("%1 = :KOLT_V%2").arg(coluna).arg(k));
    }
    const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
    TConsulta consulta(Conexao());
    consulta.Preparar(QStringLiteral("select min(r.KOLT_POS) from (%1) r where %2")
                          .arg(conj_Numeradas(SQLPaginavel()), condicoes.join(QStringLiteral(" and "))));
    VincularParametros(consulta);
    for (int k = 0; k < indices.size(); ++k)
        if (!ValorNulo(vinculos.at(k)))
            consulta.Vincular(QStringLiteral("KOLT_V%1").arg(k), vinculos.at(k));
    consulta.Executar();
    const QVariant posicao = consulta.Proximo() ? consulta.Valor(0) : QVariant();
    consulta.Query().finish();
    return ValorNulo(posicao) ? -1 : int(posicao.toLongLong() - 1);
}

// The place (from 0) the value takes in the SQL's order by the field: the
// count of the rows before it (nulls included where the server puts them
// first); total: every row, from the same statement. -1 when the value is
// not of the field's type.
int TConjuntoDados::PosicaoPelaOrdem(int campo, const QVariant &valor, qlonglong &total) const
{
    QVariant vinculo = valor;
    const QMetaType::Type tipo = FCampos.at(campo).Tipo;
    if (tipo != QMetaType::UnknownType && TipoDoValor(vinculo) != tipo && !vinculo.convert(QMetaType(tipo)))
        return -1;
    const TDialeto dialeto = TDialeto::DaConexao(Conexao());
    QString antes;
    QString depois;
    CondicoesDaOrdem(campo, antes, depois);
    if (FEspalhado) {
        // The rows were counted: a row in the second half is placed by the
        // rows from it on, which the server finds by the order's index
        // (counting the rows before it would read nearly all of them).
        const qlonglong servidor = FLinhas.size() - FInseridas.size();
        const int posicao = PosicaoContandoDoFim(depois, vinculo, servidor);
        if (posicao != -2) {
            total = servidor;
            return posicao;
        }
    }
    const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
    TConsulta consulta(Conexao());
    consulta.Preparar(QStringLiteral("select count(*), count(case when %1 then 1 end) from (%2\n) q")
                          .arg(antes, conj_SemOrdenacaoFinal(FSQL, dialeto)));
    VincularParametros(consulta);
    consulta.Vincular(QStringLiteral("KOLT_VALOR"), vinculo);
    consulta.Executar();
    if (!consulta.Proximo())
        return -1;
    total = consulta.Valor(0).toLongLong();
    const qlonglong posicao = consulta.Valor(1).toLongLong();
    consulta.Query().finish();
    return posicao >= total ? -1 : int(posicao);
}

// The rows before the value bound as KOLT_VALOR in the SQL's order by the
// field (OrdemSimples), and the rows from it on, with the nulls where the
// server sorts them.
void TConjuntoDados::CondicoesDaOrdem(int campo, QString &antes, QString &depois) const
{
    bool descendente = false;
    OrdemSimples(&descendente);
    const QString coluna = QStringLiteral("q.\"%1\"").arg(FColunasResultado.at(campo));
    antes = QStringLiteral("%1 %2 :KOLT_VALOR").arg(coluna, descendente ? QStringLiteral(">") : QStringLiteral("<"));
    depois = QStringLiteral("%1 %2 :KOLT_VALOR").arg(coluna, descendente ? QStringLiteral("<=") : QStringLiteral(">="));
    if (TDialeto::DaConexao(Conexao()).NulosPrimeiro() != descendente)
        antes = QStringLiteral("(%1 or %2 is null)").arg(antes, coluna);
    else
        depois = QStringLiteral("(%1 or %2 is null)").arg(depois, coluna);
}

// The rows of the SQL that meet onde, with valor bound as KOLT_VALOR (and
// limite as KOLT_LIMITE when given), counted up to maximo: the server stops
// there, reading no more rows than that through the order's index.
qlonglong TConjuntoDados::ContarAte(const QString &onde, const QVariant &valor, const QVariant &limite,
                                    qlonglong maximo) const
{
    const TDialeto dialeto = TDialeto::DaConexao(Conexao());
    const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
    TConsulta consulta(Conexao());
    consulta.Preparar(QStringLiteral("select count(*) from (select 1 as KOLT_UM from (%1\n) q where %2\n%3) r")
                          .arg(conj_SemOrdenacaoFinal(FSQL, dialeto), onde,
                               dialeto.LimitaLinhas(int(qMin<qlonglong>(maximo, std::numeric_limits<int>::max())))));
    VincularParametros(consulta);
    consulta.Vincular(QStringLiteral("KOLT_VALOR"), valor);
    if (limite.isValid())
        consulta.Vincular(QStringLiteral("KOLT_LIMITE"), limite);
    consulta.Executar();
    const qlonglong contadas = consulta.Proximo() ? consulta.Valor(0).toLongLong() : maximo;
    consulta.Query().finish();
    return contadas;
}

// The place of the value among the total rows counted before, from the
// count of the rows at and after it in the order (depois), when they are
// at most half of them: -1 when no row is at or after it, -2 when more
// than half are (or more than the total: the rows changed since) and the
// caller counts the rows before it.
int TConjuntoDados::PosicaoContandoDoFim(const QString &depois, const QVariant &vinculo, qlonglong total) const
{
    const qlonglong limite = total / 2;
    if (limite <= 0)
        return -2;
    const qlonglong aPartir = ContarAte(depois, vinculo, QVariant(), limite);
    if (aPartir >= limite)
        return -2;
    return aPartir == 0 ? -1 : int(total - aPartir);
}

// Makes the row passo rows from the current one read, also when reading
// it made the rows be read again (the current row then elsewhere).
void TConjuntoDados::LerVizinha(int passo)
{
    for (int vez = 0; vez < 2; ++vez) {
        const int alvo = LerAte(FLinha + passo);
        if (alvo < 0 || alvo >= FLinhas.size() || LinhaLida(alvo))
            return;
    }
    throw EKoltErro(QStringLiteral("Não foi possível ler a linha %1 de %2.").arg(FLinha + passo).arg(objectName()));
}

void TConjuntoDados::LerTodas()
{
    ExigirAtivo();
    LerMais(0);
}

int TConjuntoDados::Quantidade() const
{
    if (!FTodasLidas && FLinhasPorPagina > 0)
        Espalhar();
    return int(FLinhas.size());
}

bool TConjuntoDados::AgregavelNoServidor(int campo) const
{
    if (campo < 0 || campo >= FColunasResultado.size() || FColunasResultado.at(campo).isEmpty())
        return false;
    // A column of another name of the same result would be ambiguous.
    const QString nome = FColunasResultado.at(campo);
    if (FColunasResultado.count(nome) > 1)
        return false;
    try {
        NomeSQL(nome);
    } catch (const ENomeSQLInvalido &) {
        return false;
    }
    return true;
}

TAgregadoRestante TConjuntoDados::AgregarRestantes(int campo, TAgregacao agregacao) const
{
    ExigirAtivo();
    // The places of the rows not read must be known.
    if (FProvisorio)
        Espalhar();
    if (FTodasLidas)
        return {};
    if (!AgregavelNoServidor(campo))
        throw EKoltErro(QStringLiteral("O campo %1 de %2 não pode ser resumido pelo servidor.")
                            .arg(campo >= 0 && campo < FCampos.size() ? FCampos.at(campo).Nome : QString::number(campo),
                                 objectName()));
    // The name is the result's own, checked by NomeSQL; quoted, it means
    // exactly that column on both servers.
    const QString coluna = QStringLiteral("q.\"%1\"").arg(FColunasResultado.at(campo));
    QString expressoes = QStringLiteral("count(%1)").arg(coluna);
    switch (agregacao) {
    case TAgregacao::Contagem:
        break;
    case TAgregacao::Soma:
        // A whole sum would overflow its type: the sum of doubles.
        expressoes += QStringLiteral(", sum(cast(%1 as double precision))").arg(coluna);
        break;
    case TAgregacao::Minimo:
        expressoes += QStringLiteral(", min(%1)").arg(coluna);
        break;
    case TAgregacao::Maximo:
        expressoes += QStringLiteral(", max(%1)").arg(coluna);
        break;
    }
    const auto agregar = [&](const QString &sql, const QString &onde = QString()) {
        const TLeituraSomenteLeitura leitura(Conexao(), FLinhasPorPagina > 0);
        TConsulta consulta(Conexao());
        consulta.Preparar(QStringLiteral("select %1 from (%2\n) q%3").arg(expressoes, sql, onde));
        VincularParametros(consulta);
        consulta.Executar();
        TAgregadoRestante agregado;
        if (consulta.Proximo()) {
            agregado.Quantidade = consulta.Valor(0).toLongLong();
            if (agregacao != TAgregacao::Contagem)
                agregado.Valor = conj_NoTipoDoCampo(FCampos.at(campo), consulta.Valor(1));
        }
        return agregado;
    };
    // A count or a sum of the rest is that of every row less that of the
    // rows read: every row needs no order, the rows read are the first
    // ones of the order, which the server finds by its index.
    const QString semOrdem = conj_SemOrdenacaoFinal(FSQL, TDialeto::DaConexao(Conexao()));
    if (FEspalhado)
        return agregar(conj_Numeradas(SQLPaginavel()), QStringLiteral(" where ") + FaixasNaoLidas());
    // The smallest or largest value of every row, while the rows read hold
    // what the server holds.
    const bool extremo = agregacao == TAgregacao::Minimo || agregacao == TAgregacao::Maximo;
    if (extremo && !FAlteradasEmMemoria && FEstado == TEstadoDados::Navegacao)
        return agregar(semOrdem.isEmpty() ? SQLPaginavel() : semOrdem);
    if (extremo || semOrdem.isEmpty())
        return agregar(SQLDesde(FLidasDoServidor, 0));
    TAgregadoRestante resto = agregar(semOrdem);
    const TAgregadoRestante lidas = agregar(SQLDesde(0, FLidasDoServidor));
    resto.Quantidade -= lidas.Quantidade;
    if (agregacao == TAgregacao::Soma)
        resto.Valor = resto.Quantidade == 0 ? QVariant() : QVariant(resto.Valor.toDouble() - lidas.Valor.toDouble());
    return resto;
}

// The places (from 1) of the rows not read yet among the server's rows, as
// a condition on KOLT_POS: one range for each run of them.
QString TConjuntoDados::FaixasNaoLidas() const
{
    QStringList faixas;
    int posicao = 0;       // of the row, from 1
    int inicioFaixa = 0;   // 0: not in a run
    int inserida = 0;
    for (int linha = 0; linha <= FLinhas.size(); ++linha) {
        const bool emMemoria = inserida < FInseridas.size() && FInseridas.at(inserida) == linha;
        if (emMemoria) {
            ++inserida;
            continue;
        }
        const bool naoLida = linha < FLinhas.size() && FLinhas.at(linha).isEmpty();
        ++posicao;
        if (naoLida && inicioFaixa == 0)
            inicioFaixa = posicao;
        if (!naoLida && inicioFaixa > 0) {
            faixas.append(QStringLiteral("q.KOLT_POS between %1 and %2").arg(inicioFaixa).arg(posicao - 1));
            inicioFaixa = 0;
        }
    }
    return faixas.isEmpty() ? QStringLiteral("1 = 0") : faixas.join(QStringLiteral(" or "));
}

void TConjuntoDados::CalcularCampos(int desde, int ate)
{
    QList<int> calculados;
    for (int i = 0; i < FCampos.size(); ++i) {
        if (FCampos.at(i).Calculo)
            calculados.append(i);
    }
    if (calculados.isEmpty())
        return;
    // Each row is made current while its fields are computed, so that the
    // calculation reads that row's values.
    const int atual = FLinha;
    const TEstadoDados estado = FEstado;
    FEstado = TEstadoDados::Navegacao;
    for (int linha = desde; linha < (ate < 0 ? FLinhas.size() : ate); ++linha) {
        if (FLinhas.at(linha).isEmpty())
            continue;
        FLinha = linha;
        for (int i : calculados)
            FLinhas[linha][i] = conj_NoTipoDoCampo(FCampos.at(i), FCampos.at(i).Calculo(*this));
    }
    FLinha = atual;
    FEstado = estado;
}

void TConjuntoDados::Fechar()
{
    if (!Ativo())
        return;
    ComecarReset();
    DescartarLinhas(TEstadoDados::Inativo);
    if (FCamposDoResultado) {
        FCampos.clear();
        FCamposDoResultado = false;
    }
    TerminarReset();
    AvisarRegistroMudou();
}

void TConjuntoDados::CriarDados()
{
    if (FCampos.isEmpty())
        throw EKoltErro(QStringLiteral("O conjunto de dados %1 não tem campos definidos.").arg(objectName()));
    AbrirVazio();
}

void TConjuntoDados::Esvaziar()
{
    ExigirAtivo();
    AbrirVazio();
}

// Every row and pending change dropped, the set left in `estado` with no
// current row; the caller wraps it in a model reset.
void TConjuntoDados::DescartarLinhas(TEstadoDados estado)
{
    ++FAberturas;
    FLinhas.clear();
    FColunas.clear();
    FColunasResultado.clear();
    FTodasLidas = true;
    FEspalhado = false;
    FProvisorio = false;
    FNaoLidas = 0;
    FInseridas.clear();
    FLidasDoServidor = 0;
    FUltimaLida.clear();
    FAlteradasEmMemoria = false;
    FEdicao.clear();
    FEstado = estado;
    FLinha = -1;
    FInicio = true;
    FFim = true;
}

// Open, without rows.
void TConjuntoDados::AbrirVazio()
{
    ComecarReset();
    DescartarLinhas(TEstadoDados::Navegacao);
    TerminarReset();
    AvisarRegistroMudou();
}

// ---- Cursor

void TConjuntoDados::MoverPara(int linha, bool inicio, bool fim)
{
    const bool mudou = linha != FLinha;
    FLinha = linha;
    FInicio = inicio;
    FFim = fim;
    if (mudou)
        AvisarRegistroMudou();
}

void TConjuntoDados::Primeiro()
{
    ExigirAtivo();
    GravarSeEmEdicao();
    LerAte(0);
    MoverPara(FLinhas.isEmpty() ? -1 : 0, true, FLinhas.isEmpty());
}

void TConjuntoDados::Ultimo()
{
    ExigirAtivo();
    GravarSeEmEdicao();
    if (!FTodasLidas) {
        Espalhar();
        LerAte(int(FLinhas.size()) - 1);
    }
    MoverPara(FLinhas.size() - 1, FLinhas.isEmpty(), true);
}

void TConjuntoDados::Proximo()
{
    ExigirAtivo();
    GravarSeEmEdicao();
    if (FFim)
        return;
    LerVizinha(1);
    if (FLinha + 1 < FLinhas.size())
        MoverPara(FLinha + 1, false, false);
    else
        MoverPara(FLinha, false, true);
}

void TConjuntoDados::Anterior()
{
    ExigirAtivo();
    GravarSeEmEdicao();
    if (FInicio)
        return;
    if (FLinha > 0)
        LerVizinha(-1);
    if (FLinha > 0)
        MoverPara(FLinha - 1, false, false);
    else
        MoverPara(FLinha, true, false);
}

void TConjuntoDados::IrPara(int linha)
{
    ExigirAtivo();
    if (linha >= 0)
        linha = LerAte(linha);
    if (linha < 0 || linha >= FLinhas.size())
        throw EErroFaixa(QStringLiteral("Linha %1 fora de %2.").arg(linha).arg(objectName()));
    // Reading its page may have read the rows again (Recomecar).
    linha = LerAte(linha);
    if (!LinhaLida(linha))
        throw EKoltErro(QStringLiteral("Não foi possível ler a linha %1 de %2.").arg(linha).arg(objectName()));
    GravarSeEmEdicao();
    MoverPara(linha, false, false);
}

// The first row that matches among the rows in memory, then among the rows
// not read yet; -1 when no row of the SQL matches. The server gives the
// row's place and the rows up to it are read when it is near, its page
// alone when it is far; fields the server cannot compare (calculated)
// are looked for reading the rows.
int TConjuntoDados::ProcurarLendo(const QList<int> &indices, const QVariantList &valores) const
{
    int linha = ProcurarLinha(indices, valores, 0);
    if (linha >= 0 || FTodasLidas)
        return linha;
    if (FProvisorio)
        Espalhar();
    bool descendente = false;
    const int ordem = indices.size() == 1 && !ValorNulo(valores.first()) ? OrdemSimples(&descendente) : -1;
    if (ordem >= 0 && ordem == indices.first()) {
        const int peloFim = LocalizarPeloFim(ordem, valores.first());
        if (peloFim != -2)
            return peloFim < 0 ? -1 : ProcurarLinha(indices, valores, 0);
        // By the order's column: its place is the count of the rows before
        // it, which the server finds by the order's index.
        qlonglong total = -1;
        const int posicao = PosicaoPelaOrdem(ordem, valores.first(), total);
        if (posicao < 0)
            return -1;
        const int alvo = LinhaDaPosicao(posicao);
        if (LinhaLida(alvo))
            return ProcurarLinha(indices, valores, 0);
        if (!FEspalhado && Longe(alvo))
            Espalhar(total);
        if (FEspalhado && alvo < FLinhas.size() && !LinhaLida(alvo)) {
            // The page from the row on, and half a page before it, by the value.
            int inicio = alvo;
            int fim = alvo + 1;
            while (inicio > 0 && FLinhas.at(inicio - 1).isEmpty())
                --inicio;
            while (fim < FLinhas.size() && FLinhas.at(fim).isEmpty())
                ++fim;
            const int pagina = qMax(FLinhasPorPagina, 1);
            if (LerFaixaPorValor(alvo, qMin(pagina, fim - alvo), valores.first(), true, true) > 0)
                LerFaixaPorValor(alvo - qMin(pagina / 2, alvo - inicio), qMin(pagina / 2, alvo - inicio), valores.first(),
                                 false, false);
        }
        LerAte(alvo);
        return ProcurarLinha(indices, valores, 0);
    }
    if (BuscavelNoServidor(indices)) {
        const int posicao = PosicaoNoServidor(indices, valores);
        if (posicao < 0)
            return -1;
        const int alvo = LinhaDaPosicao(posicao);
        // A row read already did not match: it was changed in memory.
        if (LinhaLida(alvo))
            return -1;
        LerAte(alvo);
        return ProcurarLinha(indices, valores, 0);
    }
    if (FEspalhado) {
        LerMais(0);
        return ProcurarLinha(indices, valores, 0);
    }
    // The rest in one statement, read as far as the row: a row far down
    // costs one pass over the rows before it.
    const int antes = int(FLinhas.size());
    const bool deNovo = LerMais(0, [&](const QVariantList &lida) {
        for (int k = 0; k < indices.size(); ++k)
            if (!conj_ValoresIguais(lida.at(indices.at(k)), valores.at(k)))
                return false;
        return true;
    });
    // Read again from the first row, the rows are all new.
    return ProcurarLinha(indices, valores, deNovo ? 0 : antes);
}

// Before the count a grid takes (DefinirContagemAdiada), a value of the
// order by the key alone: the rows between the rows read and the value are
// counted, a few pages at most, and a row near is read with the rows
// before it. A row far down is placed from the end, by the count of the
// rows from it on (the server reads no more than those through the key's
// index), the rows between it and the rows read empty and as many as the
// values suggest, and its page read by the value: the count, when it
// comes, corrects their number (AjustarLacuna). The row of the value to
// look for from (-1: no row holds it), or -2 when the caller places it by
// the count: the order is another, the count was taken, or the row is so
// far up that counting from it on costs about as much as the count.
int TConjuntoDados::LocalizarPeloFim(int campo, const QVariant &valor) const
{
    bool descendente = false;
    if (!FContagemAdiada || FEspalhado || FTodasLidas || OrdemPelaChave(&descendente) != campo
        || FUltimaLida.isEmpty() || ValorNulo(FUltimaLida.at(campo)))
        return -2;
    QVariant vinculo = valor;
    const QMetaType::Type tipo = FCampos.at(campo).Tipo;
    if (tipo != QMetaType::UnknownType && TipoDoValor(vinculo) != tipo && !vinculo.convert(QMetaType(tipo)))
        return -1;
    QString antes;
    QString depois;
    CondicoesDaOrdem(campo, antes, depois);
    const QString coluna = QStringLiteral("q.\"%1\"").arg(FColunasResultado.at(campo));
    const QString entre = QStringLiteral("%1 %2 :KOLT_LIMITE and %3")
                              .arg(coluna, descendente ? QStringLiteral("<") : QStringLiteral(">"), antes);
    const int pagina = qMax(FLinhasPorPagina, 1);
    const qlonglong perto = 4 * qlonglong(pagina);
    const qlonglong entreLidas = ContarAte(entre, vinculo, FUltimaLida.at(campo), perto);
    if (entreLidas < perto)
        return LerAte(LinhaDaPosicao(FLidasDoServidor + int(entreLidas)));
    // Counting more rows than this from the row on costs about what the count does.
    constexpr qlonglong maximoDoFim = 250000;
    const qlonglong aPartir = ContarAte(depois, vinculo, QVariant(), maximoDoFim);
    if (aPartir == 0)
        return -1;
    if (aPartir >= maximoDoFim)
        return -2;
    const qlonglong lacuna = qBound<qlonglong>(perto, LacunaEstimada(campo, vinculo, perto),
                                               std::numeric_limits<int>::max() - FLinhas.size() - aPartir);
    auto *eu = const_cast<TConjuntoDados *>(this);
    const int primeira = int(FLinhas.size());
    const int alvo = primeira + int(lacuna);
    const int novas = int(lacuna + aPartir);
    const bool avisar = !ControlesDesabilitados();
    if (avisar) {
        ++eu->FMudancasEmCurso;
        eu->beginInsertRows(QModelIndex(), primeira, primeira + novas - 1);
    }
    eu->FLinhas.resize(primeira + novas);
    eu->FEspalhado = true;
    eu->FProvisorio = true;
    eu->FAncora = alvo;
    eu->FNaoLidas = novas;
    eu->FTodasLidas = false;
    if (avisar) {
        eu->endInsertRows();
        --eu->FMudancasEmCurso;
    }
    // The count that corrects the rows between, once the event loop runs
    // (the one the opening asked may have gone).
    QTimer::singleShot(0, eu, [eu, abertura = FAberturas] { eu->ContarAgendada(abertura); });
    // The page from the row on, and half a page before it, by the value.
    if (LerFaixaPorValor(alvo, int(qMin<qlonglong>(pagina, aPartir)), vinculo, true, true) == 0) {
        // The rows changed since they were counted: placed by the count.
        Espalhar();
        return -2;
    }
    LerFaixaPorValor(alvo - pagina / 2, pagina / 2, vinculo, false, false);
    return alvo;
}

// The rows between the rows read and the value in the order by the key,
// as the key's values spread over the rows read suggest (a number or a
// date); minimo otherwise.
qlonglong TConjuntoDados::LacunaEstimada(int campo, const QVariant &valor, qlonglong minimo) const
{
    int primeira = 0;
    while (FInseridas.contains(primeira))
        ++primeira;
    if (FLidasDoServidor < 2 || primeira >= FLinhas.size())
        return minimo;
    const auto numero = [](const QVariant &v, bool &ok) {
        if (v.metaType().id() == QMetaType::QDate)
            return ok = v.toDate().isValid(), double(v.toDate().toJulianDay());
        if (v.metaType().id() == QMetaType::QDateTime)
            return ok = v.toDateTime().isValid(), double(v.toDateTime().toSecsSinceEpoch());
        return v.toDouble(&ok);
    };
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = false;
    const double de = numero(FLinhas.at(primeira).at(campo), ok1);
    const double ate = numero(FUltimaLida.at(campo), ok2);
    const double alvo = numero(valor, ok3);
    if (!ok1 || !ok2 || !ok3 || de == ate)
        return minimo;
    const double estimada = (alvo - ate) / (ate - de) * (FLidasDoServidor - 1) - 1;
    return estimada > double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                : qMax(minimo, qlonglong(estimada));
}

int TConjuntoDados::ProcurarLinha(const QList<int> &indices, const QVariantList &valores, int desde) const
{
    for (int linha = desde; linha < FLinhas.size(); ++linha) {
        if (FLinhas.at(linha).isEmpty())
            continue;
        bool igual = true;
        for (int k = 0; k < indices.size() && igual; ++k)
            igual = conj_ValoresIguais(FLinhas.at(linha).at(indices.at(k)), valores.at(k));
        if (igual)
            return linha;
    }
    return -1;
}

bool TConjuntoDados::Localizar(const QString &campos, const QVariant &valores)
{
    ExigirAtivo();
    const QList<int> indices = IndicesCampos(campos);
    const QVariantList lista = indices.size() == 1 && valores.metaType().id() != QMetaType::QVariantList
                                   ? QVariantList{valores}
                                   : valores.toList();
    if (indices.isEmpty() || lista.size() != indices.size())
        throw EKoltErro(QStringLiteral("Localizar em %1: %2 campo(s) e %3 valor(es).")
                            .arg(objectName()).arg(indices.size()).arg(lista.size()));
    GravarSeEmEdicao();
    const int linha = ProcurarLendo(indices, lista);
    if (linha < 0)
        return false;
    MoverPara(linha, false, false);
    return true;
}

// ---- Values

QVariant TConjuntoDados::Valor(const QString &campo) const
{
    return Valor(IndiceCampoExigido(campo));
}

QVariant TConjuntoDados::Valor(int indice) const
{
    if (indice < 0 || indice >= FCampos.size())
        throw EErroFaixa(QStringLiteral("Campo %1 fora de %2.").arg(indice).arg(objectName()));
    if (FLinha < 0)
        return Nulo(indice);
    if (FEstado == TEstadoDados::Edicao || FEstado == TEstadoDados::Insercao)
        return FEdicao.at(indice);
    return FLinhas.at(FLinha).at(indice);
}

QVariant TConjuntoDados::ValorOriginal(const QString &campo) const
{
    return ValorOriginal(IndiceCampoExigido(campo));
}

QVariant TConjuntoDados::ValorOriginal(int indice) const
{
    if (indice < 0 || indice >= FCampos.size())
        throw EErroFaixa(QStringLiteral("Campo %1 fora de %2.").arg(indice).arg(objectName()));
    if (FEstado == TEstadoDados::Insercao || FLinha < 0)
        return Nulo(indice);
    return FLinhas.at(FLinha).at(indice);
}

void TConjuntoDados::DefinirValor(const QString &campo, const QVariant &valor)
{
    DefinirValor(IndiceCampoExigido(campo), valor);
}

void TConjuntoDados::DefinirValor(int indice, const QVariant &valor)
{
    ExigirEdicao();
    if (indice < 0 || indice >= FCampos.size())
        throw EErroFaixa(QStringLiteral("Campo %1 fora de %2.").arg(indice).arg(objectName()));
    if (FCampos.at(indice).SomenteLeitura)
        throw EKoltErro(QStringLiteral("O campo %1 não pode ser alterado.").arg(FCampos.at(indice).RotuloExibido()));
    FEdicao[indice] = Convertido(indice, valor);
    if (!ControlesDesabilitados())
        emit dataChanged(index(FLinha, indice), index(FLinha, indice));
}

// ---- Editing

void TConjuntoDados::Editar()
{
    ExigirAtivo();
    if (FEstado == TEstadoDados::Edicao || FEstado == TEstadoDados::Insercao)
        return;
    if (FLinhas.isEmpty()) {
        Adicionar();
        return;
    }
    FEdicao = FLinhas.at(FLinha);
    FEstado = TEstadoDados::Edicao;
}

void TConjuntoDados::Inserir()
{
    ExigirAtivo();
    GravarSeEmEdicao();
    // The rows between those placed from the end and the others must be
    // counted before a row in memory takes a place among them.
    if (FProvisorio)
        Espalhar();
    ComecarInsercao(qMax(FLinha, 0));
}

void TConjuntoDados::Adicionar()
{
    ExigirAtivo();
    GravarSeEmEdicao();
    // After the last row of the SQL, not of the rows read so far: the
    // server counts the rest, which is not read.
    if (!FTodasLidas)
        Espalhar();
    ComecarInsercao(FLinhas.size());
}

void TConjuntoDados::ComecarInsercao(int posicao)
{
    FEdicao.clear();
    for (int i = 0; i < FCampos.size(); ++i)
        FEdicao.append(Nulo(i));
    const bool avisar = !ControlesDesabilitados();
    if (avisar) {
        ++FMudancasEmCurso;
        beginInsertRows(QModelIndex(), posicao, posicao);
    }
    FLinhas.insert(posicao, FEdicao);
    // The inserted rows at or below the new one move down a place (the list
    // is sorted); a row added at the end moves none, so filling a table row
    // by row costs no more per row as it grows.
    const auto abaixo = std::lower_bound(FInseridas.begin(), FInseridas.end(), posicao);
    for (auto inserida = abaixo; inserida != FInseridas.end(); ++inserida)
        ++*inserida;
    FInseridas.insert(abaixo, posicao);
    if (avisar) {
        endInsertRows();
        --FMudancasEmCurso;
    }
    FLinhaAntesInsercao = FLinha;
    FEstado = TEstadoDados::Insercao;
    FLinha = posicao;
    FInicio = false;
    FFim = false;
    AvisarRegistroMudou();
}

void TConjuntoDados::Gravar()
{
    ExigirEdicao();
    for (int i = 0; i < FCampos.size(); ++i) {
        const QVariant &valor = FEdicao.at(i);
        const bool vazio = ValorNulo(valor) || (TipoDoValor(valor) == QMetaType::QString && valor.toString().isEmpty());
        if (FCampos.at(i).Obrigatorio && vazio)
            throw EKoltErro(QStringLiteral("O campo \"%1\" deve ser preenchido.").arg(FCampos.at(i).RotuloExibido()));
    }
    FLinhas[FLinha] = FEdicao;
    FAlteradasEmMemoria = true;
    FEdicao.clear();
    FEstado = TEstadoDados::Navegacao;
    if (!ControlesDesabilitados() && !FCampos.isEmpty())
        emit dataChanged(index(FLinha, 0), index(FLinha, FCampos.size() - 1));
    AvisarRegistroMudou();
}

void TConjuntoDados::GravarSeEmEdicao()
{
    if (FEstado == TEstadoDados::Edicao || FEstado == TEstadoDados::Insercao)
        Gravar();
}

void TConjuntoDados::Cancelar()
{
    if (FEstado == TEstadoDados::Edicao) {
        FEdicao.clear();
        FEstado = TEstadoDados::Navegacao;
        if (!ControlesDesabilitados() && !FCampos.isEmpty())
            emit dataChanged(index(FLinha, 0), index(FLinha, FCampos.size() - 1));
        return;
    }
    if (FEstado != TEstadoDados::Insercao)
        return;
    // The state is back to browsing before the views hear the row is gone:
    // they then read the row that took its place, not the dropped values.
    const int linhaInserida = FLinha;
    const bool avisar = !ControlesDesabilitados();
    if (avisar) {
        ++FMudancasEmCurso;
        beginRemoveRows(QModelIndex(), linhaInserida, linhaInserida);
    }
    FLinhas.removeAt(linhaInserida);
    FInseridas.removeOne(linhaInserida);
    for (int &inserida : FInseridas)
        inserida -= inserida > linhaInserida ? 1 : 0;
    FEdicao.clear();
    FEstado = TEstadoDados::Navegacao;
    // Back to the row that was current before the insertion.
    FLinha = qMin(FLinhaAntesInsercao, FLinhas.size() - 1);
    FInicio = FLinhas.isEmpty();
    FFim = FLinhas.isEmpty();
    if (avisar) {
        endRemoveRows();
        --FMudancasEmCurso;
    }
    AvisarRegistroMudou();
}

// ---- Bookmarks

QList<int> TConjuntoDados::IndicesDoMarcador() const
{
    if (!FCamposChave.trimmed().isEmpty())
        return IndicesCampos(FCamposChave);
    QList<int> todos;
    for (int i = 0; i < FCampos.size(); ++i)
        todos.append(i);
    return todos;
}

TMarcador TConjuntoDados::Marcador() const
{
    if (!Ativo() || FLinha < 0)
        return {};
    TMarcador marcador;
    for (const int indice : IndicesDoMarcador())
        marcador.append(FLinhas.at(FLinha).at(indice));
    return marcador;
}

bool TConjuntoDados::MarcadorValido(const TMarcador &marcador) const
{
    if (!Ativo() || marcador.isEmpty())
        return false;
    const QList<int> indices = IndicesDoMarcador();
    return indices.size() == marcador.size() && ProcurarLendo(indices, marcador) >= 0;
}

void TConjuntoDados::IrParaMarcador(const TMarcador &marcador)
{
    ExigirAtivo();
    GravarSeEmEdicao();
    const QList<int> indices = IndicesDoMarcador();
    const int linha = indices.size() == marcador.size() ? ProcurarLendo(indices, marcador) : -1;
    if (marcador.isEmpty() || linha < 0)
        throw EKoltErro(QStringLiteral("Registro não encontrado em %1.").arg(objectName()));
    MoverPara(linha, false, false);
}

// ---- Views and details

void TConjuntoDados::DesabilitarControles()
{
    ++FDesabilitados;
}

void TConjuntoDados::HabilitarControles()
{
    if (FDesabilitados == 0)
        return;
    --FDesabilitados;
    if (FDesabilitados > 0)
        return;
    ++FMudancasEmCurso;
    beginResetModel();
    endResetModel();
    --FMudancasEmCurso;
    emit RegistroMudou();
}

void TConjuntoDados::AvisarRegistroMudou()
{
    if (!ControlesDesabilitados())
        emit RegistroMudou();
}

void TConjuntoDados::ComecarReset()
{
    if (!ControlesDesabilitados()) {
        ++FMudancasEmCurso;
        beginResetModel();
    }
}

void TConjuntoDados::TerminarReset()
{
    if (!ControlesDesabilitados()) {
        endResetModel();
        --FMudancasEmCurso;
    }
}

// ---- State checks

void TConjuntoDados::ExigirAtivo() const
{
    if (!Ativo())
        throw EKoltErro(QStringLiteral("O conjunto de dados %1 está fechado.").arg(objectName()));
}

void TConjuntoDados::ExigirFechado() const
{
    if (Ativo())
        throw EKoltErro(QStringLiteral("O conjunto de dados %1 está aberto.").arg(objectName()));
}

void TConjuntoDados::ExigirEdicao() const
{
    if (FEstado != TEstadoDados::Edicao && FEstado != TEstadoDados::Insercao)
        throw EKoltErro(QStringLiteral("O conjunto de dados %1 não está em edição.").arg(objectName()));
}

// ---- Table model

int TConjuntoDados::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : FLinhas.size();
}

int TConjuntoDados::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : FCampos.size();
}

QVariant TConjuntoDados::data(const QModelIndex &indice, int papel) const
{
    // While the controls are disabled a view may still ask for rows that
    // are gone; it gets nothing until the reset.
    if (!indice.isValid() || indice.row() >= FLinhas.size() || indice.column() >= FCampos.size())
        return QVariant();
    if (papel == Qt::TextAlignmentRole)
        return static_cast<int>(FCampos.at(indice.column()).Alinhamento);
    if (FLinhas.at(indice.row()).isEmpty()) {
        // A row not read yet: its page is read as a view shows it. No error
        // crosses Qt's event handling; the next move of the cursor that
        // needs the row reports it.
        if ((papel != Qt::DisplayRole && papel != Qt::EditRole) || FMudancasEmCurso > 0 || FFalhaAoLer)
            return QVariant();
        try {
            LerPagina(indice.row(), false);
        } catch (const EKoltErro &) {
            const_cast<TConjuntoDados *>(this)->FFalhaAoLer = true;
        }
        if (FLinhas.at(indice.row()).isEmpty())
            return QVariant();
    }
    const bool emEdicao = FEstado == TEstadoDados::Edicao || FEstado == TEstadoDados::Insercao;
    const QVariant valor = emEdicao && indice.row() == FLinha ? FEdicao.at(indice.column())
                                                               : FLinhas.at(indice.row()).at(indice.column());
    switch (papel) {
    case Qt::DisplayRole:
        if (FCampos.at(indice.column()).TextoExibicao)
            return FCampos.at(indice.column()).TextoExibicao(valor);
        return ValorNulo(valor) ? QVariant() : valor;
    case Qt::EditRole:
        return valor;
    case Qt::TextAlignmentRole:
        return static_cast<int>(FCampos.at(indice.column()).Alinhamento);
    default:
        return QVariant();
    }
}

QVariant TConjuntoDados::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < FCampos.size())
        return FCampos.at(secao).RotuloExibido();
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

Qt::ItemFlags TConjuntoDados::flags(const QModelIndex &indice) const
{
    if (!indice.isValid() || indice.column() >= FCampos.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags resultado = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (!FCampos.at(indice.column()).SomenteLeitura)
        resultado |= Qt::ItemIsEditable;
    return resultado;
}

bool TConjuntoDados::canFetchMore(const QModelIndex &pai) const
{
    return !pai.isValid() && Ativo() && !FTodasLidas && !FEspalhado && !FFalhaAoLer;
}

void TConjuntoDados::fetchMore(const QModelIndex &pai)
{
    // A view told of a change may ask while the change is still being told.
    if (!canFetchMore(pai) || FMudancasEmCurso > 0)
        return;
    // A view asks while it lays out or scrolls: no window waits for an
    // error there, and an exception must not cross Qt's event handling.
    try {
        LerMais(FLinhasPorPagina);
    } catch (const EKoltErro &) {
        FFalhaAoLer = true;
    }
}

// An edit in a grid cell: the cell's row becomes current and goes into
// edit. A refused value (wrong type, read-only field, a required field of
// the row left behind) makes the edit fail, as views expect.
bool TConjuntoDados::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (!indice.isValid() || papel != Qt::EditRole || indice.row() >= FLinhas.size()
        || indice.column() >= FCampos.size())
        return false;
    try {
        if (indice.row() != FLinha)
            IrPara(indice.row());
        Editar();
        DefinirValor(indice.column(), valor);
        return true;
    } catch (const EKoltErro &) {
        return false;
    }
}

// ---- Disabled controls for a block

TControlesDesabilitados::TControlesDesabilitados(TConjuntoDados &conjunto)
    : FConjunto(conjunto)
    , FErrosAoCriar(std::uncaught_exceptions())
{
    FConjunto.DesabilitarControles();
}

TControlesDesabilitados::~TControlesDesabilitados() noexcept(false)
{
    if (std::uncaught_exceptions() == FErrosAoCriar) {
        FConjunto.HabilitarControles();
        return;
    }
    try {
        FConjunto.HabilitarControles();
    } catch (...) {
        // Leaving by an error already: that one reaches the caller.
    }
}

#include "moc_ConjuntoDados.cpp"
