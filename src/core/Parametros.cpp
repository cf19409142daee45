/*
 * Reads, tests, writes, deletes, declares and reshapes rows of UVE_PARAMETROS, with a query of its
 * own for each call. Keys too long for their columns are answered without being bound, except in
 * NovoParametro, which cuts them. ValorParametro picks one row and hands its texts to
 * ConverterParametro, or to ConverterComposto, which comes back to it for each sub-value.
 * ReconfiguraParametro compares the rows first and updates only on a difference. The one state
 * kept between calls is the registration list: RegistraFuncaoModulo has to fill it before
 * CarregaParametros looks up the procedure of Info.Modulo and runs it in a transaction.
 */
#include "Parametros.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "Info.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <utility>
#include <vector>

namespace {

// Widths of the key columns of UVE_PARAMETROS. A longer text can never
// match a row, and Firebird refuses to compare a bound value longer than
// the column, so such codes are answered without asking the server.
constexpr int LarguraModulo = 4;
constexpr int LarguraCodigo = 8;
constexpr int LarguraCompetencia = 8;

// A text exactly as wide as its column still fits: "KOLT" fills the 4 places of the module.
// "IPTU_REVISOES" has 13 and fails, so ValorParametro has to map the module before it asks here.
bool ChaveCabe(const QString &modulo, const QString &codigo, const QString &competencia)
{
    return modulo.size() <= LarguraModulo && codigo.size() <= LarguraCodigo
        && competencia.size() <= LarguraCompetencia;
}

// The module whose rows a module reads: the revisions of IPTU share its
// parameters.
QString ModuloDosParametros(const QString &modulo)
{
    if (modulo == QLatin1String("IPTU_REVISOES"))
        return QStringLiteral("IPTU");
    return modulo;
}

// Competence of the general row: "TODAS" and the empty text.
QString CompetenciaDaLinha(const QString &competencia)
{
    // The word is matched exactly, so "todas" would be taken as a competence. A null text becomes
    // an empty one that is not null, because the general row is found by comparing with '' and an
    // SQL comparison with NULL matches nothing.
    if (competencia == QLatin1String("TODAS"))
        return QString(QLatin1String(""));
    return competencia.isNull() ? QString(QLatin1String("")) : competencia;
}

QVariant ValorPadraoParametro(const QString &padrao)
{
    // The default is not converted by type: for a type N parameter a stored 5 comes back as an
    // int, but the default "5" as text.
    if (padrao == QLatin1String("NULL"))
        return QVariant();
    return padrao;
}

// ITEMS as declared: pieces of Itens separated by ";" (or #0), each
// followed by a line break.
QString ItensDeclarados(const QString &itens)
{
    // "Última;Primeira" becomes two lines. When a #0 is present, ";" is ordinary text inside a
    // line. An empty text has one empty piece, so it gives a lone line break and not an empty
    // result.
    const QChar separador = itens.contains(QChar(0)) ? QChar(0) : QChar(u';');
    QString texto;
    for (const QString &linha : itens.split(separador))
        texto += linha + QLatin1String("\r\n");
    return texto;
}

// A text whose own line breaks make the lines, each followed by a break.
QString LinhasComQuebra(const QString &texto)
{
    QString resultado;
    for (const QString &linha : LinhasItens(texto))
        resultado += linha + QLatin1String("\r\n");
    return resultado;
}

// A value converted by its type letter. Throws EErroConversao when a
// number does not convert.
QVariant ConverterParametro(QChar tipo, const QString &valor, const QString &itens, int tamanho,
                            int decimais)
{
    // Only the letters C, D, M and N are treated here; the others, L among them, return the stored
    // text as it is. ConverterSubParametro relies on this when it passes "S" or "N" for an L.
    switch (tipo.unicode()) {
    case u'C':
        // A size of zero or less gives an empty text. With size 8, "UFM" is returned whole.
        return tamanho < valor.size() ? valor.left(std::max(tamanho, 0)) : valor;
    case u'D': {
        // An invalid date gives a null value and no exception, so the caller's default does not
        // replace it.
        if (!ValidarData(valor))
            return QVariant();
        return QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
    }
    case u'M':
        return itens;
    case u'N': {
        bool ok = false;
        // The number is read in the program's default locale. With no decimals "300" gives the int
        // 300, while a text with a fraction, an empty text or a number beyond int fails and throws
        // below.
        if (decimais <= 0) {
            const int numero = QLocale().toInt(valor, &ok);
            if (ok)
                return numero;
        } else {
            const double numero = QLocale().toDouble(valor, &ok);
            if (ok)
                return numero;
        }
        throw EErroConversao(QStringLiteral("\"%1\" não é um número válido.").arg(valor));
    }
    default:
        return valor;
    }
}

int ContarDigitos(const QString &texto)
{
    int digitos = 0;
    for (QChar c : texto)
        if (c.isDigit())
            ++digitos;
    return digitos;
}

// One sub-value of a composite, converted by the type of its line
// ("NAME|Label|type[|size or mask]"). Returns false for a line without type.
bool ConverterSubParametro(const QString &linha, const QString &subValor, QVariant &resultado)
{
    QString tipo = PegarTexto(linha, 2, u'|');
    tipo.remove(u' ');
    if (tipo.isEmpty())
        return false;

    const QString quarto = PegarTexto(linha, 3, u'|');
    // A mask "0,00" has three digits, which gives 2 decimals and a double. An empty fourth piece
    // gives -1, so the number is read as an integer. For type C the piece is a size and this count
    // goes unused.
    const int decimais = ContarDigitos(quarto) - 1;
    int tamanho = 0;
    QChar letra = tipo.at(0);
    if (letra == u'C') {
        bool ok = false;
        tamanho = quarto.toInt(&ok);
        if (!ok)
            tamanho = 255;
    }

    QString valor = subValor;
    if (letra == u'I')
        letra = u'N';
    else if (letra == u'L')
        valor = subValor == QLatin1String("True") ? QStringLiteral("S") : QStringLiteral("N");

    resultado = ConverterParametro(letra, valor, QString(), tamanho, decimais);
    return true;
}

// A composite read whole (a list, one element per line) or by the name of
// one sub-value (the last matching line wins; none leaves the default).
QVariant ConverterComposto(const QString &campo, const QString &valor, const QString &itens,
                           const QVariant &padrao)
{
    const QStringList linhas = LinhasItens(itens);
    // Lines and sub-values are paired by position alone. "N|-1" under the lines of HABILITA (L)
    // and PERFIL (N) gives the list "N", -1, and the name PERFIL gives -1. Where the value has
    // fewer pieces than there are lines, value(i) yields an empty text.
    const QStringList subValores = valor.split(u'|');
    const int ponto = campo.indexOf(u'.');

    if (ponto < 0) {
        QVariantList lista;
        for (int i = 0; i < linhas.size(); ++i) {
            QVariant elemento;
            // The result is ignored on purpose of position: a line without type adds a null
            // element, so element i still belongs to line i. A number that does not convert throws
            // and costs the caller the whole list.
            ConverterSubParametro(linhas[i], subValores.value(i), elemento);
            lista.append(elemento);
        }
        return lista;
    }

    const QString nome = campo.mid(ponto + 1).section(u'.', 0, 0);
    QVariant resultado = padrao;
    for (int i = 0; i < linhas.size(); ++i) {
        // The name is compared with its case, unlike the code before the dot. Lines of other names
        // are not converted, so a bad number in one of them does not disturb this read.
        if (PegarTexto(linhas[i], 0, u'|') != nome)
            continue;
        QVariant elemento;
        if (ConverterSubParametro(linhas[i], subValores.value(i), elemento))
            resultado = elemento;
    }
    return resultado;
}

// The registration list: (module, declaration procedure) pairs.
std::vector<std::pair<QString, TFuncaoParametros>> &FuncoesModulos()
{
    // Being local to the function, the list is built on its first use, so a registration works
    // however early it comes.
    static std::vector<std::pair<QString, TFuncaoParametros>> funcoes;
    return funcoes;
}

const TFuncaoParametros *FuncaoDoModulo(const QString &modulo)
{
    // The first match wins, so a second procedure registered under the same name is not reached.
    // The pointer leads into the vector: a registration made while it is in use may move the
    // elements and leave it dangling.
    for (const auto &[registrado, funcao] : FuncoesModulos())
        if (registrado.compare(modulo, Qt::CaseInsensitive) == 0)
            return &funcao;
    return nullptr;
}

// Columns of UVE_PARAMETROS that a reconfiguration may rewrite, and how
// each value is bound.
enum class TColunaParametro { Texto, Inteiro, Itens, Linhas };

// Expects the name trimmed and in lower case. The accepted names become part of the SQL text,
// where a name cannot be bound, so this list decides which words may get there. On false, tipo is
// left unset.
bool ColunaReconfiguravel(const QString &coluna, TColunaParametro &tipo)
{
    static const QStringList textos = {
        QStringLiteral("modulo"),  QStringLiteral("parametro"), QStringLiteral("competencia"),
        QStringLiteral("descricao"), QStringLiteral("tipo"),    QStringLiteral("visivel"),
        QStringLiteral("mascara"), QStringLiteral("validacao"),
    };
    if (textos.contains(coluna)) {
        tipo = TColunaParametro::Texto;
        return true;
    }
    if (coluna == QLatin1String("tamanho") || coluna == QLatin1String("decimais")) {
        tipo = TColunaParametro::Inteiro;
        return true;
    }
    if (coluna == QLatin1String("items")) {
        tipo = TColunaParametro::Itens;
        return true;
    }
    if (coluna == QLatin1String("descricao_completa")) {
        tipo = TColunaParametro::Linhas;
        return true;
    }
    return false;
}

// Whether the rows of a code already hold the reconfigured columns.
enum class TFormaParametro { SemLinhas, Igual, Diferente };

bool MesmoValor(const QVariant &gravado, const QVariant &novo)
{
    // A null column differs from every number, 0 included; toInt alone would read it as 0 and hide
    // the difference.
    if (novo.typeId() == QMetaType::Int)
        return !gravado.isNull() && gravado.toInt() == novo.toInt();
    return TextoDoCampo(gravado) == novo.toString();
}

TFormaParametro FormaDoParametro(const QString &modulo, const QString &codigo,
                                 const QList<std::pair<QString, QVariant>> &valores)
{
    // The leading column keeps the select valid when valores is empty, and it is why value i is
    // read from column i + 1. With no values to compare, a code that has rows counts as Igual.
    QString colunas = QStringLiteral("modulo");
    for (const auto &coluna : valores)
        colunas += QStringLiteral(", ") + coluna.first;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ") + colunas
                      + QStringLiteral(" from uve_parametros where modulo = :MODULO and parametro = :PARAMETRO"));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("PARAMETRO"), codigo);
    consulta.Executar();
    TFormaParametro forma = TFormaParametro::SemLinhas;
    // One differing row of any competence is enough for Diferente, because the update that follows
    // covers all of them.
    while (consulta.Proximo()) {
        for (int i = 0; i < valores.size(); ++i)
            if (!MesmoValor(consulta.Valor(i + 1), valores[i].second))
                return TFormaParametro::Diferente;
        forma = TFormaParametro::Igual;
    }
    return forma;
}

} // namespace

QStringList LinhasItens(const QString &itens)
{
    if (itens.isEmpty())
        return {};
    // The pair comes first in the pattern, so "\r\n" counts as one break and not two.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    QStringList linhas = itens.split(quebra);
    // Only one empty piece is dropped: "a\r\n\r\n" still gives "a" and an empty line.
    if (linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// ---- Reading

QVariant ParametroValor(const QString &Campo, const QString &Modulo, const QString &Default,
                        const QString &Competencia)
{
    return ValorParametro(Campo, Modulo, Default, Competencia);
}

QVariant ValorParametro(const QString &NomeParametro, const QString &Modulo,
                        const QString &Default, const QString &Competencia)
{
    const QVariant padrao = ValorPadraoParametro(Default);
    // The query compares upper-case texts on both sides, so "MaxParc" is found however the reader
    // writes it. The part after the dot is left out of the key and is used later by
    // ConverterComposto.
    const QString codigo = NomeParametro.section(u'.', 0, 0).toUpper();
    const QString modulo = ModuloDosParametros(Modulo);
    QString competencia = Competencia;
    competencia.remove(u' ');
    if (!ChaveCabe(modulo, codigo, competencia))
        return padrao;

    // ITEMS is read only for the types that return it or need its lines:
    // opening a text blob for every read would cost a fifth of the call.
    QString sql = QStringLiteral(
        "SELECT TIPO, VALOR, TAMANHO, DECIMAIS, CASE WHEN TIPO IN ('M', 'V') THEN ITEMS END\n"
        "FROM UVE_PARAMETROS\n"
        "WHERE (MODULO = :MODULO) AND (UPPER(PARAMETRO) = :PARAMETRO)\n");
    // Without a competence several rows may answer: the general row first,
    // then the newest competence.
    if (!competencia.isEmpty())
        sql += QLatin1String(" AND COMPETENCIA = :COMPETENCIA\n");
    else
        sql += QLatin1String("ORDER BY CASE WHEN COMPETENCIA = '' THEN 0 ELSE 1 END, COMPETENCIA DESC");

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("PARAMETRO"), codigo);
    // The placeholder exists only when the competence clause was added, so both tests must stay
    // the same.
    if (!competencia.isEmpty())
        consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    consulta.Executar();
    // Only the first row is used; without a competence the ORDER BY above decides which one that
    // is.
    if (!consulta.Proximo())
        return padrao;

    // A row without type throws instead of giving the default. The check stands outside the try
    // below, so the error reaches the caller.
    const QString tipo = consulta.Valor(0).toString().trimmed();
    if (tipo.isEmpty())
        throw EKoltErro(QStringLiteral("O parâmetro %1 do módulo %2 está sem tipo.")
                            .arg(NomeParametro, Modulo));
    const QString valor = TextoDoCampo(consulta.Valor(1));
    // A null TAMANHO reads as 0, which makes a type C value come back empty.
    const int tamanho = consulta.Valor(2).toInt();
    const int decimais = consulta.Valor(3).toInt();
    const QString itens = TextoDoCampo(consulta.Valor(4));

    try {
        if (tipo.at(0) == u'V')
            return ConverterComposto(NomeParametro, valor, itens, padrao);
        return ConverterParametro(tipo.at(0), valor, itens, tamanho, decimais);
    } catch (const EErroConversao &) {
        return padrao;
    }
}

// ---- Existence

bool ParametroExiste(const QString &NomeParametro, const QString &Modulo, const QString &Competencia)
{
    return ExisteParametro(NomeParametro, Modulo, Competencia);
}

bool ExisteParametro(const QString &NomeParametro, const QString &Modulo, const QString &Competencia)
{
    bool existe = false;
    if (ChaveCabe(Modulo, NomeParametro, Competencia)) {
        QString sql = QStringLiteral(
            "select count(*) as CONTAGEM from UVE_PARAMETROS "
            "where (MODULO = :MODULO) and (PARAMETRO = :PARAMETRO)");
        // With an empty competence the clause is left out, so a row of any competence counts, not
        // just the general one.
        if (!Competencia.isEmpty())
            sql += QLatin1String(" and (COMPETENCIA = :COMPETENCIA)");
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Vincular(QStringLiteral("MODULO"), Modulo);
        consulta.Vincular(QStringLiteral("PARAMETRO"), NomeParametro);
        if (!Competencia.isEmpty())
            consulta.Vincular(QStringLiteral("COMPETENCIA"), Competencia);
        consulta.Executar();
        existe = consulta.Proximo() && consulta.Valor(0).toInt() > 0;
    }

    return existe;
}

QString MensagemParametroInexistente(const QString &NomeParametro)
{
    return QStringLiteral("O parâmetro ") + NomeParametro + QStringLiteral(" usado não existe!") + QLatin1Char('\r')
        + QStringLiteral("Por favor, acesse a janela de Parâmetros no menu "
                         "Supervisão/Parâmetros para que o mesmo seja criado.");
}

// ---- Writing and deleting

bool ParametroGrava(const QString &Modulo, const QString &NomeParametro, const QVariant &Valor,
                    const QString &Competencia)
{
    return GravaParametro(Modulo, NomeParametro, Valor, Competencia);
}

bool GravaParametro(const QString &Modulo, const QString &NomeParametro, const QVariant &Valor,
                    const QString &Competencia)
{
    const QString competencia = CompetenciaDaLinha(Competencia);
    // Asks for the code in any competence; the competence itself is judged by the update, which
    // changes nothing when that row is missing. No row is created here.
    if (!ExisteParametro(NomeParametro, Modulo, QString()))
        return false;
    if (!ChaveCabe(Modulo, NomeParametro, competencia))
        return false;

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "UPDATE UVE_PARAMETROS SET VALOR = :VALOR WHERE (MODULO = :MODULO) "
        "AND (PARAMETRO = :CAMPO ) AND (COMPETENCIA = :COMPETENCIA)"));
    // A null value clears the column to NULL instead of storing an empty text.
    consulta.Vincular(QStringLiteral("VALOR"), Valor.isNull() ? QVariant() : Valor.toString());
    consulta.Vincular(QStringLiteral("MODULO"), Modulo);
    consulta.Vincular(QStringLiteral("CAMPO"), NomeParametro);
    consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    consulta.Executar();
    return consulta.LinhasAfetadas() > 0;
}

bool ParametroDeleta(const QString &Modulo, const QString &NomeParametro,
                     const QString &Competencia)
{
    return DeletaParametro(Modulo, NomeParametro, Competencia);
}

bool DeletaParametro(const QString &Modulo, const QString &NomeParametro,
                     const QString &Competencia)
{
    const QString competencia = CompetenciaDaLinha(Competencia);
    if (!ChaveCabe(Modulo, NomeParametro, competencia))
        return true;   // no such row: nothing to delete
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral(
            "delete from uve_parametros where modulo = :MODULO and Parametro = :PARAMETRO "
            "and Competencia = :COMPETENCIA"));
        consulta.Vincular(QStringLiteral("MODULO"), Modulo);
        consulta.Vincular(QStringLiteral("PARAMETRO"), NomeParametro);
        consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
        consulta.Executar();
        // The number of deleted rows is not looked at, so deleting a row that does not exist also
        // gives true.
        return true;
    } catch (const EBancoDados &) {
        return false;
    }
}

// ---- Declaring and reshaping

bool NovoParametro(const QString &Modulo, const QString &NomeParametro, const QString &Descricao,
                   const QString &Tipo, int Tamanho, int Decimais, const QString &Valor,
                   const QString &Visivel, const QString &Competencia, const QString &Mascara,
                   const QString &Itens, const QString &ADescricaoCompleta)
{
    // The row is keyed by the cut texts, so the test for an existing row
    // uses them too.
    const QString modulo = Modulo.left(LarguraModulo);
    const QString codigo = NomeParametro.left(LarguraCodigo);
    const QString competencia = CompetenciaDaLinha(Competencia).left(LarguraCompetencia);
    if (ExisteParametro(codigo, modulo, competencia))
        return false;

    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "INSERT INTO UVE_PARAMETROS (MODULO, PARAMETRO, DESCRICAO,\n"
        "TIPO, TAMANHO, DECIMAIS, VALOR, VISIVEL, COMPETENCIA, MASCARA,\n"
        "ITEMS, DESCRICAO_COMPLETA) VALUES (:MODULO, :PARAMETRO,\n"
        ":DESCRICAO, :TIPO, :TAMANHO, :DECIMAIS, :VALOR, :VISIVEL,\n"
        ":COMPETENCIA, :MASCARA, :ITEMS, :DESCRICAO_COMPLETA)"));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("PARAMETRO"), codigo);
    consulta.Vincular(QStringLiteral("DESCRICAO"), Descricao.left(200));
    consulta.Vincular(QStringLiteral("TIPO"), Tipo.left(1));
    consulta.Vincular(QStringLiteral("TAMANHO"), Tamanho);
    consulta.Vincular(QStringLiteral("DECIMAIS"), Decimais);
    consulta.Vincular(QStringLiteral("VALOR"), Valor.left(200));
    consulta.Vincular(QStringLiteral("VISIVEL"), Visivel.left(1));
    consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    consulta.Vincular(QStringLiteral("MASCARA"), Mascara.left(40));
    consulta.Vincular(QStringLiteral("ITEMS"), ItensDeclarados(Itens));
    consulta.Vincular(QStringLiteral("DESCRICAO_COMPLETA"),
                      ADescricaoCompleta.isEmpty() ? QVariant() : QVariant(ADescricaoCompleta));
    // A database error is left to travel up: CarregaParametrosAoIniciar recognises a row inserted
    // meanwhile by another station by the kind of this exception.
    consulta.Executar();
    return true;
}

bool ReconfiguraParametro(const QString &Modulo, const QString &NomeParametro,
                          const QStringList &Campos, const QStringList &Valores)
{
    if (Campos.size() != Valores.size())
        return false;
    if (!ChaveCabe(Modulo, NomeParametro, QString()))
        return false;

    QStringList atribuicoes;
    QList<std::pair<QString, QVariant>> valores;
    for (int i = 0; i < Campos.size(); ++i) {
        // The same lower-case name serves the list of columns, the SQL text and the placeholder,
        // so "Items" and "items" are one column.
        const QString coluna = Campos[i].trimmed().toLower();
        if (coluna == QLatin1String("valor") || coluna == QLatin1String("imagem"))
            continue;
        TColunaParametro tipo;
        // Every name and number is checked before the first statement, so a bad entry leaves the
        // rows as they were.
        if (!ColunaReconfiguravel(coluna, tipo))
            return false;
        QVariant valor = Valores[i];
        // The text is brought to the form NovoParametro stores, line breaks included; otherwise
        // the comparison would find a difference at every start.
        if (tipo == TColunaParametro::Itens)
            valor = ItensDeclarados(Valores[i]);
        else if (tipo == TColunaParametro::Linhas)
            valor = LinhasComQuebra(Valores[i]);
        else if (tipo == TColunaParametro::Inteiro) {
            bool ok = false;
            valor = Valores[i].trimmed().toInt(&ok);
            if (!ok)
                return false;
        }
        atribuicoes << QStringLiteral("  %1 = :%1").arg(coluna);
        valores.append({coluna, valor});
    }

    // The module's reconfigurations run at every start: a code whose rows
    // are all in the new form already is only read, never written.
    const TFormaParametro forma = FormaDoParametro(Modulo, NomeParametro, valores);
    if (forma == TFormaParametro::SemLinhas)
        return false;
    // This also ends the case where only VALOR or IMAGEM was named: the list of assignments is
    // empty then, and an update without any would be invalid SQL.
    if (forma == TFormaParametro::Igual)
        return true;

    try {
        TConsulta consulta(AliasPadrao);
        // The key placeholders carry a prefix because modulo and parametro may themselves be among
        // the rewritten columns, with new values under their own names.
        consulta.Preparar(QStringLiteral("update uve_parametros set\n") + atribuicoes.join(u",\n")
                          + QStringLiteral("\nwhere modulo = :CHAVE_MODULO and parametro = :CHAVE_PARAMETRO"));
        for (const auto &[coluna, valor] : valores)
            consulta.Vincular(coluna, valor);
        consulta.Vincular(QStringLiteral("CHAVE_MODULO"), Modulo);
        consulta.Vincular(QStringLiteral("CHAVE_PARAMETRO"), NomeParametro);
        consulta.Executar();
        return true;
    } catch (const EBancoDados &) {
        return false;
    }
}

// ---- Registration of the modules' declarations

void RegistraFuncaoModulo(const QString &Modulo, TFuncaoParametros Funcao)
{
    FuncoesModulos().emplace_back(Modulo, std::move(Funcao));
}

void CarregaParametros()
{
    const TFuncaoParametros *funcao = FuncaoDoModulo(Info.Modulo);
    if (!funcao)
        throw EKoltErro(QStringLiteral("Não há parâmetros declarados para o módulo %1.")
                            .arg(Info.Modulo));
    // Confirmar is reached only after the whole procedure has run; an exception leaves before it,
    // so a failed run is not confirmed.
    TTransacao transacao(AliasPadrao);
    (*funcao)();
    transacao.Confirmar();
}

bool CarregaParametrosAoIniciar()
{
    if (!FuncaoDoModulo(Info.Modulo))
        return false;
    // Stations started together after an upgrade declare the same rows at
    // once: the one that loses the race finds them written on its second run.
    try {
        CarregaParametros();
    } catch (const EBancoDados &erro) {
        // Only a duplicate row or a lock is worth a second run; other database errors go to the
        // caller, as does any error of the second run.
        if (erro.Tipo() != EBancoDados::TTipo::Duplicado && erro.Tipo() != EBancoDados::TTipo::Bloqueio)
            throw;
        CarregaParametros();
    }
    return true;
}

QSet<QString> CodigosParametrosGerais(const QString &Modulo)
{
    QSet<QString> codigos;
    if (!ChaveCabe(Modulo, QString(), QString()))
        return codigos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select PARAMETRO from UVE_PARAMETROS where MODULO = :MODULO and COMPETENCIA = ''"));
    consulta.Vincular(QStringLiteral("MODULO"), Modulo);
    consulta.Executar();
    while (consulta.Proximo())
        codigos.insert(consulta.Valor(0).toString());
    return codigos;
}
