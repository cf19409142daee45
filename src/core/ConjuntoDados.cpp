#include "ConjuntoDados.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "LeitorSQL.h"

#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>

#include <exception>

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

// The statement without its final ORDER BY, for a summary of all its rows,
// which needs no order (and a server sorting a million rows for a sum takes
// long); empty when the text has no such clause or something follows the
// order that the summary would need (a limit, a lock, a macro).
QString conj_SemOrdenacaoFinal(const QString &sql, const TDialeto &dialeto)
{
    const QList<TPecaSQL> pecas = PecasSQL(sql, dialeto.FormasTexto());
    int profundidade = 0;
    int ordem = -1;   // the piece ORDER of the last ORDER BY outside parentheses
    for (int i = 0; i < pecas.size(); ++i) {
        const TPecaSQL &peca = pecas.at(i);
        if (peca.Tipo == TPecaSQL::Outro && peca.Fim - peca.Inicio == 1) {
            const QChar c = sql.at(peca.Inicio);
            profundidade += c == u'(' ? 1 : c == u')' ? -1 : 0;
        }
        if (profundidade == 0 && peca.Tipo == TPecaSQL::Palavra && peca.Texto == QLatin1String("ORDER")
            && i + 1 < pecas.size() && pecas.at(i + 1).Texto == QLatin1String("BY"))
            ordem = i;
    }
    if (ordem < 0)
        return QString();
    static const QStringList depoisProibido = {QStringLiteral("ROWS"),  QStringLiteral("LIMIT"), QStringLiteral("OFFSET"),
                                               QStringLiteral("FETCH"), QStringLiteral("FOR"),   QStringLiteral("WITH"),
                                               QStringLiteral("UNION"), QStringLiteral("PLAN"),  QStringLiteral("SELECT")};
    profundidade = 0;
    for (int i = ordem + 2; i < pecas.size(); ++i) {
        const TPecaSQL &peca = pecas.at(i);
        if (peca.Tipo == TPecaSQL::Literal || peca.Tipo == TPecaSQL::PontoVirgula || peca.Tipo == TPecaSQL::Parametro
            || peca.Tipo == TPecaSQL::Duvidosa)
            return QString();
        if (peca.Tipo == TPecaSQL::Outro && peca.Fim - peca.Inicio == 1) {
            const QChar c = sql.at(peca.Inicio);
            profundidade += c == u'(' ? 1 : c == u')' ? -1 : 0;
        }
        if (profundidade == 0 && peca.Tipo == TPecaSQL::Palavra && depoisProibido.contains(peca.Texto))
            return QString();
    }
    return sql.left(pecas.at(ordem).Inicio);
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

    ComecarReset();
    FCampos = campos;
    FCamposDoResultado = doResultado;
    FColunas = colunas;
    FColunasResultado.clear();
    for (const int coluna : colunas)
        FColunasResultado.append(coluna < 0 ? QString() : registro.fieldName(coluna));
    FLinhas = linhas;
    FLidasDoServidor = int(linhas.size());
    FTodasLidas = FLinhasPorPagina <= 0 || linhas.size() < FLinhasPorPagina;
    FUltimaLida = linhas.isEmpty() ? QVariantList() : linhas.last();
    FAlteradasEmMemoria = false;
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
    QString sql = FSQL.trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    const TDialeto dialeto = TDialeto::DaConexao(Conexao());
    // On a line of its own: the text may end in a line comment.
    return sql + u'\n' + (quantidade > 0 ? dialeto.LimitaLinhas(quantidade, deslocamento) : dialeto.PulaLinhas(deslocamento));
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

// The rows of the result, up to the first one parar accepts (then parou).
QList<QVariantList> TConjuntoDados::LerLinhas(TConsulta &consulta, const QList<TCampo> &campos,
                                              const QList<int> &colunas, const TParada &parar, bool *parou)
{
    QList<QVariantList> linhas;
    while (consulta.Proximo()) {
        linhas.append(LinhaDaConsulta(consulta, campos, colunas));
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
    const bool sobreposta = FLidasDoServidor > 0;
    TConsulta consulta(Conexao());
    consulta.Query().setForwardOnly(true);
    consulta.Preparar(SQLDesde(FLidasDoServidor - int(sobreposta), quantidade > 0 ? quantidade + int(sobreposta) : 0));
    VincularParametros(consulta);
    consulta.Executar();
    if (sobreposta) {
        if (!consulta.Proximo() || !MesmaLinhaLida(LinhaDaConsulta(consulta, FCampos, FColunas))) {
            consulta.Query().finish();
            return eu->LerDeNovo(FLidasDoServidor + qMax(quantidade, 0), quantidade <= 0);
        }
    }
    bool parou = false;
    const QList<QVariantList> novas = LerLinhas(consulta, FCampos, FColunas, parar, &parou);

    eu->FLidasDoServidor += int(novas.size());
    eu->FTodasLidas = !parou && (quantidade <= 0 || novas.size() < quantidade);
    if (novas.isEmpty())
        return false;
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
    return false;
}

// Whether a row of the SQL is the last row read, as it was read: by the
// key fields when there are some, else by every column.
bool TConjuntoDados::MesmaLinhaLida(const QVariantList &linha) const
{
    QList<int> indices = IndicesDoMarcador();
    for (int i = 0; i < indices.size(); ++i) {
        const int campo = indices.at(i);
        if (FColunas.value(campo, -1) >= 0 && !conj_ValoresIguais(linha.at(campo), FUltimaLida.value(campo)))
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
    TConsulta consulta(Conexao());
    consulta.Query().setForwardOnly(true);
    consulta.Preparar(SQLDesde(0, todas ? 0 : linhas));
    VincularParametros(consulta);
    consulta.Executar();
    const QList<QVariantList> novas = LerLinhas(consulta, FCampos, FColunas);

    ComecarReset();
    FLinhas = novas;
    FLidasDoServidor = int(novas.size());
    FTodasLidas = todas || novas.size() < linhas;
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

// Reads until the row (from 0) is in memory, or the SQL has no more rows.
void TConjuntoDados::LerAte(int linha) const
{
    if (linha >= FLinhas.size() && !FTodasLidas)
        LerMais(qMax(linha + 1 - int(FLinhas.size()), FLinhasPorPagina));
}

void TConjuntoDados::LerTodas()
{
    ExigirAtivo();
    LerMais(0);
}

int TConjuntoDados::Quantidade() const
{
    LerMais(0);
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
    const auto agregar = [&](const QString &sql) {
        TConsulta consulta(Conexao());
        consulta.Preparar(QStringLiteral("select %1 from (%2\n) q").arg(expressoes, sql));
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
    if (agregacao == TAgregacao::Minimo || agregacao == TAgregacao::Maximo || semOrdem.isEmpty())
        return agregar(SQLDesde(FLidasDoServidor, 0));
    TAgregadoRestante resto = agregar(semOrdem);
    const TAgregadoRestante lidas = agregar(SQLDesde(0, FLidasDoServidor));
    resto.Quantidade -= lidas.Quantidade;
    if (agregacao == TAgregacao::Soma)
        resto.Valor = resto.Quantidade == 0 ? QVariant() : QVariant(resto.Valor.toDouble() - lidas.Valor.toDouble());
    return resto;
}

void TConjuntoDados::CalcularCampos(int desde)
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
    for (int linha = desde; linha < FLinhas.size(); ++linha) {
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
    FLinhas.clear();
    FColunas.clear();
    FColunasResultado.clear();
    FTodasLidas = true;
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
    MoverPara(FLinhas.isEmpty() ? -1 : 0, true, FLinhas.isEmpty());
}

void TConjuntoDados::Ultimo()
{
    ExigirAtivo();
    GravarSeEmEdicao();
    LerMais(0);
    MoverPara(FLinhas.size() - 1, FLinhas.isEmpty(), true);
}

void TConjuntoDados::Proximo()
{
    ExigirAtivo();
    GravarSeEmEdicao();
    if (FFim)
        return;
    LerAte(FLinha + 1);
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
        MoverPara(FLinha - 1, false, false);
    else
        MoverPara(FLinha, true, false);
}

void TConjuntoDados::IrPara(int linha)
{
    ExigirAtivo();
    if (linha >= 0)
        LerAte(linha);
    if (linha < 0 || linha >= FLinhas.size())
        throw EErroFaixa(QStringLiteral("Linha %1 fora de %2.").arg(linha).arg(objectName()));
    GravarSeEmEdicao();
    MoverPara(linha, false, false);
}

// The first row that matches among the rows in memory, then among the rows
// not read yet; -1 when no row of the SQL matches.
int TConjuntoDados::ProcurarLendo(const QList<int> &indices, const QVariantList &valores) const
{
    int linha = ProcurarLinha(indices, valores, 0);
    if (linha >= 0 || FTodasLidas)
        return linha;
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

int TConjuntoDados::ProcurarLinha(const QList<int> &indices, const QVariantList &valores, int desde) const
{
    for (int linha = desde; linha < FLinhas.size(); ++linha) {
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
    ComecarInsercao(qMax(FLinha, 0));
}

void TConjuntoDados::Adicionar()
{
    ExigirAtivo();
    GravarSeEmEdicao();
    // After the last row of the SQL, not of the rows read so far.
    LerMais(0);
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
    return !pai.isValid() && Ativo() && !FTodasLidas && !FFalhaAoLer;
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
