/*
 * Holds the database side of a register form: list queries built from macros, column expressions
 * for filters, the check of required fields and the saving of one edited row. For lists, the
 * DefinirMacro functions store conditions with their values in a TMacrosSQL, and Aplicar expands
 * the statement and hands the values over as parameters. A save starts in TCadastroPadrao::Gravar,
 * which opens the transaction, has GravarLinhaCadastro write the row, and from the TLinhaGravada
 * it returns writes the memory rows and the audit text. VerificarMemoria has to run before that,
 * because FMemoriaAtiva decides whether memory rows are written.
 */
#include "CadastroPadrao.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// True for every row, so a macro with no condition can still stand after "where" or "and" without
// breaking the statement.
const QString cad_SemCondicao = QStringLiteral("0=0");

// Decides where a name ends, both for macros and for names in a select list. The dot, the comma
// and "#" are not part of a name, so in "A.NOME" the word NOME stands alone.
bool cad_LetraDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool cad_TipoTexto(QMetaType::Type tipo)
{
    return tipo == QMetaType::QString || tipo == QMetaType::QByteArray;
}

// A field whose 0 means "not filled": numbers with a fraction, the unsigned
// word and dates (day 0 is 30/12/1899).
bool cad_ZeroEhVazio(QMetaType::Type tipo)
{
    switch (tipo) {
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UShort:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// Expects a value that is not null. A date with time counts as zero only at midnight of day 0; one
// second later it is a filled value.
bool cad_Zero(const QVariant &valor)
{
    const QDate diaZero(1899, 12, 30);
    switch (TipoDoValor(valor)) {
    case QMetaType::QDate:
        return valor.toDate() == diaZero;
    case QMetaType::QDateTime:
        return valor.toDateTime() == QDateTime(diaZero, QTime(0, 0));
    default:
        return valor.toDouble() == 0.0;
    }
}

// Two values of a field compared as the clerk sees them: numbers by value,
// texts (also text blobs handed over as bytes) by their text.
bool cad_Iguais(const QVariant &a, const QVariant &b)
{
    // A null equals only another null, so filling or clearing a field counts as a change.
    if (ValorNulo(a) || ValorNulo(b))
        return ValorNulo(a) && ValorNulo(b);
    // An integer 5 and a floating 5.0 are the same here, although their types differ.
    if (TipoNumerico(TipoDoValor(a)) && TipoNumerico(TipoDoValor(b)))
        return a.toDouble() == b.toDouble();
    if (cad_TipoTexto(TipoDoValor(a)) || cad_TipoTexto(TipoDoValor(b)))
        return TextoDoCampo(a) == TextoDoCampo(b);
    return a == b;
}

// A stored value against the one the clerk's edit started from. A field
// kept as a date over a timestamp column holds the date alone.
bool cad_IgualAoGuardado(const QVariant &original, const QVariant &guardado)
{
    // Without this, a field showing 10/05/2024 over a stored 10/05/2024 14:30 would look changed
    // by someone else, and the save would be refused.
    if (TipoDoValor(original) == QMetaType::QDate && TipoDoValor(guardado) == QMetaType::QDateTime && !ValorNulo(guardado))
        return original.toDate() == guardado.toDateTime().date();
    return cad_Iguais(original, guardado);
}

} // namespace

// The text written to the memory table for a value: null becomes an empty text, and dates and
// decimals take the Brazilian form whatever the machine's locale.
QString TextoMemoria(const QVariant &valor)
{
    if (ValorNulo(valor))
        return QString();
    switch (TipoDoValor(valor)) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        // A time of midnight is taken as no time, so 10/05/2024 00:00:00 is written "10/05/2024".
        return momento.time() == QTime(0, 0) ? momento.toString(QStringLiteral("dd/MM/yyyy"))
                                             : momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is written
        // "0,3", not "0,30000000000000004".
        return QString::number(valor.toDouble(), 'g', 15).replace(u'.', u',');
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return TextoDoCampo(valor);
    default:
        return valor.toString();
    }
}

namespace {

// A column that holds free text of any length (text blob, unbounded text).
bool cad_ColunaMemo(const QSqlField &coluna)
{
    const QMetaType::Type tipo = static_cast<QMetaType::Type>(coluna.metaType().id());
    // A length of zero or less means the driver reports no limit; a varchar(60) is therefore an
    // ordinary column.
    return tipo == QMetaType::QByteArray || (tipo == QMetaType::QString && coluna.length() <= 0);
}

// The columns of a table as the catalogue keeps its name (upper case on
// Firebird, lower case on PostgreSQL for names created without quotes).
QSqlRecord cad_ColunasDaTabela(const QString &tabela)
{
    // The false keeps Qt from opening the connection here; on a closed one the record comes back
    // empty, as for a table that does not exist.
    const QSqlDatabase conexao = QSqlDatabase::database(AliasPadrao, false);
    const QSqlRecord registro = conexao.record(tabela);
    return registro.isEmpty() ? conexao.record(tabela.toLower()) : registro;
}

// The table name takes the place of %1 because a name cannot be bound as a parameter; callers pass
// it through NomeSQL first.
const QString cad_InsertMemoria = QStringLiteral(
    "Insert Into %1 (Campo_Chave, Campo, Data, Usuario, Conteudo_Modificado, Valor_Atual) "
    " Values (:Key, :Field, :Date, :User, :Data, :Atual)");
const QString cad_InsertMemoriaComAcao = QStringLiteral(
    "Insert Into %1 (Campo_Chave, Campo, Data, Usuario, Conteudo_Modificado, Valor_Atual, Acao) "
    " Values (:Key, :Field, :Date, :User, :Data, :Atual, :Acao)");

} // namespace

// ---- Macros

void TMacrosSQL::Definir(const QString &nome, const QString &condicao, const QHash<QString, QVariant> &valores)
{
    // Names are kept in lower case, so %Ativos and %ATIVOS find the same macro. Defining a name
    // again replaces its condition and its values together.
    FMacros.insert(nome.toLower(), TMacro{condicao, valores});
}

// A text macro goes into the statement exactly as given, even when empty, while an empty condition
// is replaced by one that is always true.
void TMacrosSQL::DefinirTexto(const QString &nome, const QString &texto)
{
    TMacro macro;
    macro.Condicao = texto;
    macro.Texto = true;
    FMacros.insert(nome.toLower(), macro);
}

QString TMacrosSQL::Condicao(const QString &nome) const
{
    const auto macro = FMacros.constFind(nome.toLower());
    // Tested before the empty case below, so that an empty text stays empty. A name nobody defined
    // falls through to the condition that is always true.
    if (macro != FMacros.constEnd() && macro->Texto)
        return macro->Condicao;
    return macro == FMacros.constEnd() || macro->Condicao.isEmpty() ? cad_SemCondicao : macro->Condicao;
}

// Replaces each %name outside quotes in a single pass; what a macro puts in is not scanned again,
// so a "%" inside a condition is left alone. In "where %ativos and nome like '%a'" the first is
// expanded and the quoted one is kept.
QString TMacrosSQL::Expandir(const QString &sql) const
{
    QString resultado;
    bool entreAspas = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // A doubled quote inside a literal flips this twice and leaves it as it was.
        if (c == u'\'')
            entreAspas = !entreAspas;
        // A "%" followed by a digit, a blank or the end of the text is an ordinary character.
        const bool inicioMacro = !entreAspas && c == u'%' && i + 1 < sql.size() && sql.at(i + 1).isLetter();
        if (!inicioMacro) {
            resultado += c;
            continue;
        }
        int fim = i + 1;
        while (fim < sql.size() && cad_LetraDeNome(sql.at(fim)))
            ++fim;
        resultado += Condicao(sql.mid(i + 1, fim - i - 1));
        // The loop's own increment then lands on the first character after the name.
        i = fim - 1;
    }
    return resultado;
}

// Joins the values of every macro defined, whether or not a statement names it. Parameter names
// must differ between macros, since a repeated name keeps a single value.
QHash<QString, QVariant> TMacrosSQL::Valores() const
{
    QHash<QString, QVariant> valores;
    for (const TMacro &macro : FMacros)
        valores.insert(macro.Valores);
    return valores;
}

void TMacrosSQL::Aplicar(TConjuntoDados &dados, const QString &sql) const
{
    dados.DefinirSQL(Expandir(sql));
    const QHash<QString, QVariant> valores = Valores();
    for (auto valor = valores.constBegin(); valor != valores.constEnd(); ++valor)
        dados.DefinirParametro(valor.key(), valor.value());
}

// Accepts "NOME" or "C.NOME" and throws on more parts. Each part is checked by NomeSQL, because
// the result is written into the statement and cannot be bound.
QString NomeColunaSQL(const QString &nome)
{
    const QStringList partes = nome.trimmed().split(u'.');
    if (partes.size() > 2)
        throw ENomeSQLInvalido(QStringLiteral("Nome de coluna inválido: %1").arg(nome));
    QStringList verificadas;
    for (const QString &parte : partes)
        verificadas.append(NomeSQL(parte));
    return verificadas.join(u'.');
}

void DefinirMacroPesquisa(TMacrosSQL &macros, const QString &coluna, const QString &texto)
{
    // Redefining the macro without values also drops the PESQUISA_TEXTO of an earlier search. A
    // text of blanks alone is not empty and is searched for.
    if (texto.isEmpty()) {
        macros.Definir(QStringLiteral("pesquisa"), cad_SemCondicao);
        return;
    }
    // The pattern is cast so that Firebird does not size it by the column
    // (a pattern longer than the column would fail instead of finding
    // nothing).
    const QString condicao =
        QStringLiteral("UPPER(%1) like cast(:PESQUISA_TEXTO as varchar(1000)) escape '\\'").arg(NomeColunaSQL(coluna));
    // Both sides are compared in upper case: "ana" becomes "%ANA%". The typed text is escaped
    // before the outer "%" signs are added, or these would be escaped too and lose their meaning
    // as wildcards.
    const QString padrao = QLatin1Char('%') + EscaparLike(texto.toUpper()) + QLatin1Char('%');
    macros.Definir(QStringLiteral("pesquisa"), condicao, {{QStringLiteral("PESQUISA_TEXTO"), padrao.left(1000)}});
}

// Turns a list of status numbers into a condition with one parameter per number: "1" gives "STATUS
// = :STATUS_0", and "1, 3" gives "STATUS in (:STATUS_0, :STATUS_1)" for a column named STATUS.
void DefinirMacroAtivos(TMacrosSQL &macros, const QString &colunaStatus, const QString &valor)
{
    if (valor.trimmed().isEmpty()) {
        macros.Definir(QStringLiteral("ativos"), cad_SemCondicao);
        return;
    }
    QStringList marcadores;
    QHash<QString, QVariant> valores;
    for (const QString &parte : valor.split(u',')) {
        // An empty part, as in "1,,3" or after a final comma, is no number and throws too. The
        // macro is defined after the loop, so a bad list leaves the earlier definition in place.
        bool ok = false;
        const int numero = parte.trimmed().toInt(&ok);
        if (!ok)
            throw EErroConversao(QStringLiteral("\"%1\" não é um valor válido para o campo %2.").arg(parte, colunaStatus));
        const QString nome = QStringLiteral("STATUS_%1").arg(marcadores.size());
        marcadores.append(QLatin1Char(':') + nome);
        valores.insert(nome, numero);
    }
    const QString coluna = NomeColunaSQL(colunaStatus);
    const QString condicao = marcadores.size() == 1
                                 ? coluna + QStringLiteral(" = ") + marcadores.first()
                                 : coluna + QStringLiteral(" in (") + marcadores.join(QStringLiteral(", ")) + u')';
    macros.Definir(QStringLiteral("ativos"), condicao, valores);
}

// ---- Column expressions for the filter composer

namespace {

// The select list of the statement, upper-cased, without blanks and line
// breaks, every alias keyword "AS" marked as "#AS#".
QString cad_ListaSelect(const QString &sql)
{
    const QString texto = sql.toUpper();
    const int select = texto.indexOf(QStringLiteral("SELECT"));
    QString lista = select < 0 ? texto : texto.mid(select + 6);
    const int from = lista.indexOf(QStringLiteral("FROM"));
    if (from >= 0)
        lista.truncate(from);
    lista.remove(u'\r').remove(u'\n');
    // The mark has to be set while the blanks are still there: once they are gone, "NOME AS N"
    // would be "NOMEASN" and the alias could not be told apart. "select c.nome as n from x" gives
    // "C.NOME#AS#N".
    static const QRegularExpression palavraAs(QStringLiteral("\\bAS\\b"));
    lista.replace(palavraAs, QStringLiteral("#AS#"));
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    lista.remove(brancos);
    return lista;
}

// The position of the name as a whole word in the list, from `de`; -1.
int cad_PosicaoNome(const QString &lista, const QString &nome, int de = 0)
{
    // A hit inside a longer name is passed over and the search goes on: NOME in "NOME_PAI,NOME" is
    // found at 9, not at 0.
    for (int pos = lista.indexOf(nome, de); pos >= 0; pos = lista.indexOf(nome, pos + 1)) {
        const bool antesOk = pos == 0 || !cad_LetraDeNome(lista.at(pos - 1));
        const int depois = pos + nome.size();
        const bool depoisOk = depois >= lista.size() || !cad_LetraDeNome(lista.at(depois));
        if (antesOk && depoisOk)
            return pos;
    }
    return -1;
}

// A null character means the name opens the list.
QChar cad_Anterior(const QString &lista, int pos)
{
    return pos > 0 ? lista.at(pos - 1) : QChar();
}

} // namespace

// Finds what a condition must write for a field of the list, since a where clause cannot use a
// select alias. CLIENTE in "C.NOME#AS#CLIENTE" gives "C.NOME"; NOME in "C.NOME" gives "C.NOME".
// Whenever the list does not settle it, the upper-cased field name is returned.
QString ExpressaoColunaFiltro(const QString &sql, const QString &campo)
{
    const QString nome = campo.toUpper();
    QString lista = cad_ListaSelect(sql);

    int pos = cad_PosicaoNome(lista, nome);
    int tamanho = nome.size();
    // A field not named in the list may come from a star: with "C.*" the prefix before the star is
    // kept and the result is "C.NOME". The first star found is the one used.
    if (pos < 0) {
        pos = lista.indexOf(u'*');
        tamanho = 1;
    }
    if (pos < 0)
        return nome;
    QChar antes = cad_Anterior(lista, pos);
    if (antes.isNull() || antes == u',' || antes == u'*')
        return nome;

    // Any other character before the name means it was found inside an expression, so the search
    // goes on in the rest of the list. In "UPPER(NOME)#AS#X,C.NOME" the first hit follows "(" and
    // the second follows a dot, giving "C.NOME". The list gets shorter on each pass, so the loop
    // ends.
    while (antes != u'#' && antes != u'.') {
        lista = lista.mid(pos + tamanho);
        pos = cad_PosicaoNome(lista, nome);
        tamanho = nome.size();
        if (pos < 0)
            return nome;
        antes = cad_Anterior(lista, pos);
        if (antes.isNull())
            return nome;
    }

    // The item starts after the last comma before the name; with no comma, -1 + 1 gives 0, the
    // start of the list.
    const int inicio = lista.lastIndexOf(u',', pos - 1) + 1;
    if (antes == u'#') {
        const int marca = lista.lastIndexOf(QStringLiteral("#AS#"), pos - 1);
        // Also covers -1, when there is no alias mark before the name.
        if (marca < inicio)
            return nome;
        return lista.mid(inicio, marca - inicio);
    }
    return lista.mid(inicio, pos - inicio) + nome;
}

// ---- Audit texts

void TTextosAuditoria::Padroes(const QString &caption)
{
    // Criar and Editar must begin with their article: the messages join them to a final "d", so
    // "Gravou a criação d" + "o novo registro" reads "Gravou a criação do novo registro".
    Form = QStringLiteral("Formulário: ") + caption + QStringLiteral(" || ");
    Criar = QStringLiteral("o novo registro");
    Editar = QStringLiteral("o registro");
    Imprimir = caption;
    Campo.clear();
    Valor.clear();
}

// The part that names the record, such as ", Nome: MARIA". Without a Valor nothing is added, not
// even the field's name.
QString TTextosAuditoria::Marca() const
{
    return Valor.isEmpty() ? QString() : QStringLiteral(", ") + Campo + QStringLiteral(": ") + Valor;
}

QString TTextosAuditoria::AntesInserir() const
{
    return Form + QStringLiteral("Criar ") + Criar;
}

QString TTextosAuditoria::AntesEditar(const QString &id) const
{
    return Form + QStringLiteral("Editar ") + Editar + QStringLiteral(" de identificação: ") + id + Marca();
}

QString TTextosAuditoria::GravouCriacao(const QString &id) const
{
    return Form + QStringLiteral("Gravou a criação d") + Criar + QStringLiteral(" de identificação: ") + id + Marca();
}

QString TTextosAuditoria::GravouAlteracao(const QString &id) const
{
    return Form + QStringLiteral("Gravou a alteração d") + Editar + QStringLiteral(" de identificação: ") + id
           + Marca();
}

QString TTextosAuditoria::CancelouCriacao() const
{
    return Form + QStringLiteral("Cancelou a criação d") + Criar;
}

QString TTextosAuditoria::CancelouAlteracao(const QString &id) const
{
    return Form + QStringLiteral("Cancelou a alteração d") + Editar + QStringLiteral(" de identificação: ") + id
           + Marca();
}

QString TTextosAuditoria::Imprimiu() const
{
    return Form + QStringLiteral("Imprimiu ") + Imprimir;
}

// ---- Required fields

int CampoObrigatorioFaltando(TConjuntoDados &edicao)
{
    // Gives the index of the first required field left empty, or -1 when all are filled. It stops
    // at that field, so later ones are looked at only when it is called again.
    const QList<TCampo> &campos = edicao.Campos();
    for (int i = 0; i < campos.size(); ++i) {
        const TCampo &campo = campos.at(i);
        if (!campo.Obrigatorio)
            continue;
        const QVariant valor = edicao.Valor(i);
        bool vazio = ValorNulo(valor);
        if (!vazio && cad_TipoTexto(TipoDoValor(valor)))
            vazio = TextoDoCampo(valor).isEmpty();
        // Goes by the field's declared type, not the value's. An integer 0 counts as filled, since
        // plain integer types are not among those where zero means empty.
        if (!vazio && cad_ZeroEhVazio(campo.Tipo))
            vazio = cad_Zero(valor);
        if (!vazio)
            continue;
        // An empty text or a zero becomes null in the data set, so this check can change the row
        // being edited. Read-only fields are reported but left as they are.
        if (!ValorNulo(valor) && !campo.SomenteLeitura)
            edicao.DefinirValor(i, QVariant());
        return i;
    }
    return -1;
}

// ---- Saving

void TCadastroPadrao::VerificarMemoria()
{
    // Off until proven usable: no table name, a missing table or a failed preparation all leave it
    // off, and the register still saves without memory rows.
    FMemoriaAtiva = false;
    if (TabelaMemoria.trimmed().isEmpty())
        return;
    try {
        if (!ExisteTabela(AliasPadrao, NomeSQL(TabelaMemoria)))
            return;
        // The insert is prepared but not executed. It tests that the table takes these columns and
        // writes no row.
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(cad_InsertMemoria.arg(TabelaMemoria));
        FMemoriaAtiva = true;
    } catch (const EKoltErro &) {
        // The memory stays off for this register.
    }
}

// Writes one memory row and opens no transaction of its own, so under Gravar it belongs to the
// same save as the record.
void GravarLinhaMemoria(const QString &tabelaMemoria, const QVariant &chave, const QString &campo,
                        const QDateTime &momento, const QString &anterior, const QString &atual,
                        const QString &acao)
{
    // The Acao column is named only when an action is given, so memory tables without that column
    // can still be used.
    const bool comAcao = !acao.isEmpty();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(comAcao ? cad_InsertMemoriaComAcao.arg(NomeSQL(tabelaMemoria))
                              : cad_InsertMemoria.arg(NomeSQL(tabelaMemoria)));
    consulta.Vincular(QStringLiteral("Key"), chave);
    consulta.Vincular(QStringLiteral("Field"), campo);
    consulta.Vincular(QStringLiteral("Date"), momento);
    consulta.Vincular(QStringLiteral("User"), Info.Codigo_Usuario);
    // Both texts are cut to 255 characters; a longer value keeps just its beginning.
    consulta.Vincular(QStringLiteral("Data"), anterior.left(255));
    consulta.Vincular(QStringLiteral("Atual"), atual.left(255));
    if (comAcao)
        consulta.Vincular(QStringLiteral("Acao"), acao);
    consulta.Executar();
}

void TCadastroPadrao::Auditar(const QString &texto) const
{
    AuditarAcessoNoPrograma(ChaveAcesso, texto);
}

// Writes the row and reports what changed, but neither opens a transaction nor takes the data set
// out of editing: both are left to the caller. The caller needs a transaction open, or the lock
// taken on the row would not last until the update.
TLinhaGravada GravarLinhaCadastro(TConjuntoDados &edicao, TOperacao operacao, const QString &nomeTabela,
                                  const QString &nomeCampoID, const QString &gerador)
{
    if (edicao.Estado() != TEstadoDados::Edicao && edicao.Estado() != TEstadoDados::Insercao)
        throw EKoltErro(QStringLiteral("O registro não está em edição."));
    const QString tabela = NomeSQL(nomeTabela);
    const QString campoID = NomeSQL(nomeCampoID);
    const QSqlRecord colunasTabela = cad_ColunasDaTabela(tabela);
    if (colunasTabela.isEmpty())
        throw EKoltErro(QStringLiteral("Tabela %1 não encontrada.").arg(nomeTabela));

    TLinhaGravada gravada;
    QVariant chave = edicao.Valor(campoID);
    // A key already filled is kept. The new key is put in the data set so that the insert below
    // takes it like any other field, and a second attempt after a failed save uses it again.
    if (operacao == opInserir && ValorNulo(chave) && !gerador.isEmpty()) {
        chave = getGeneratorValor(gerador, 1);
        edicao.DefinirValor(campoID, chave);
    }
    if (ValorNulo(chave))
        throw EKoltErro(QStringLiteral("O registro não tem identificação."));
    gravada.Chave = chave;

    // The fields of the data set that are columns of the table.
    QList<int> campos;
    for (int i = 0; i < edicao.Campos().size(); ++i) {
        // Fields of the query that are not columns of the table, such as calculated ones, are left
        // out of the save. Qt compares the names without regard to case.
        if (colunasTabela.indexOf(edicao.Campos().at(i).Nome) >= 0)
            campos.append(i);
    }

    if (operacao == opInserir) {
        QStringList nomes;
        QStringList marcadores;
        QVariantList valores;
        for (const int i : campos) {
            // Null fields are not named in the insert, so the table's defaults apply to them; an
            // explicit null would override a default.
            if (ValorNulo(edicao.Valor(i)))
                continue;
            nomes.append(NomeSQL(edicao.Campos().at(i).Nome));
            // The number is the value's place in the list, not the field's: with the second of
            // three fields null, the others are P0 and P1, matching the binding below.
            marcadores.append(QStringLiteral(":P%1").arg(valores.size()));
            valores.append(edicao.Valor(i));
        }
        TConsulta insercao(AliasPadrao);
        insercao.Preparar(QStringLiteral("insert into %1 (%2) values (%3)")
                              .arg(tabela, nomes.join(QStringLiteral(", ")), marcadores.join(QStringLiteral(", "))));
        for (int k = 0; k < valores.size(); ++k)
            insercao.Vincular(QStringLiteral("P%1").arg(k), valores.at(k));
        insercao.Executar();
        return gravada;
    }

    // Only the fields the clerk changed are written, so that a change
    // someone else saved meanwhile to another field is kept.
    for (const int i : campos) {
        // From here on Mudados, nomes, Memo and Anteriores run in parallel: position k is the same
        // field in each.
        if (!cad_Iguais(edicao.ValorOriginal(i), edicao.Valor(i)))
            gravada.Mudados.append(i);
    }
    // Nothing changed, so the row is neither locked nor updated.
    if (gravada.Mudados.isEmpty())
        return gravada;
    // The row is looked for by the key it had when the edit began. If the clerk changed the key
    // from 10 to 12, the update sets 12 where the key is 10.
    const QVariant chaveOriginal = ValorNulo(edicao.ValorOriginal(campoID)) ? chave : edicao.ValorOriginal(campoID);
    QStringList nomes;
    for (const int i : gravada.Mudados) {
        nomes.append(NomeSQL(edicao.Campos().at(i).Nome));
        gravada.Memo.append(cad_ColunaMemo(colunasTabela.field(edicao.Campos().at(i).Nome)));
    }

    // The stored values, for the memory, locked until the save ends:
    // another clerk's save of the same row waits for this one. They must
    // still be what this clerk started from; else another clerk saved
    // meanwhile, and writing now would undo that change without either of
    // them seeing it.
    const std::optional<QVariantList> guardados = TravarLinha(AliasPadrao, tabela, nomes, {{campoID, chaveOriginal}});
    // No values back means that no row has that key any more.
    if (!guardados)
        throw ERegistroDesatualizado(QStringLiteral("O registro foi excluído por outro usuário."));
    gravada.Anteriores = *guardados;
    for (int k = 0; k < gravada.Mudados.size(); ++k) {
        // If the clerk changed 5 to 7 while the table already holds 6, the save stops here, before
        // the update. Fields this clerk did not change are not compared.
        if (!cad_IgualAoGuardado(edicao.ValorOriginal(gravada.Mudados.at(k)), gravada.Anteriores.at(k)))
            throw ERegistroDesatualizado(QStringLiteral(
                "O registro foi alterado por outro usuário. Feche-o e abra-o novamente para ver os dados atuais."));
    }

    QStringList atribuicoes;
    for (int k = 0; k < nomes.size(); ++k)
        atribuicoes.append(nomes.at(k) + QStringLiteral(" = :P%1").arg(k));
    TConsulta alteracao(AliasPadrao);
    alteracao.Preparar(QStringLiteral("update %1 set %2 where %3 = :ID")
                           .arg(tabela, atribuicoes.join(QStringLiteral(", ")), campoID));
    for (int k = 0; k < gravada.Mudados.size(); ++k)
        alteracao.Vincular(QStringLiteral("P%1").arg(k), edicao.Valor(gravada.Mudados.at(k)));
    alteracao.Vincular(QStringLiteral("ID"), chaveOriginal);
    alteracao.Executar();
    return gravada;
}

// Saves the row, its memory and its audit text, and returns the key. An exception on the way
// leaves before edicao.Gravar, so the data set stays in editing with what the clerk typed.
QVariant TCadastroPadrao::Gravar(TConjuntoDados &edicao, TOperacao operacao)
{
    TTransacao transacao(AliasPadrao);
    const TLinhaGravada gravada = GravarLinhaCadastro(edicao, operacao, NomeTabela, NomeCampoID, NomeGeradorID);
    const QString id = gravada.Chave.toString();
    // Every memory row of one save carries the same server time.
    QDateTime momento;
    auto memoria = [&](const QString &campo, const QString &anterior, const QString &atual) {
        // The server is asked for the time at the first memory row, so a save that writes none
        // does not ask.
        if (momento.isNull())
            momento = ServerNow();
        GravarLinhaMemoria(TabelaMemoria, gravada.Chave, campo, momento, anterior, atual);
    };
    if (operacao == opInserir) {
        // An insertion leaves a single memory row, under the key field, with the new key as its
        // current value.
        if (FMemoriaAtiva)
            memoria(NomeCampoID, QStringLiteral("Inclusão d") + Auditoria.Criar, id);
        Auditar(Auditoria.GravouCriacao(id));
    } else {
        // With the memory off the loop does not run, but the change is still audited below, even
        // when no field changed.
        for (int k = 0; FMemoriaAtiva && k < gravada.Mudados.size(); ++k) {
            const int i = gravada.Mudados.at(k);
            const QVariant atual = edicao.Valor(i);
            if (cad_Iguais(gravada.Anteriores.at(k), atual))
                continue;
            const QString nome = edicao.Campos().at(i).Nome;
            // Free text fields record just that they changed: the same mark stands for the old and
            // the new content.
            if (gravada.Memo.at(k))
                memoria(nome, MarcaCampoTexto, MarcaCampoTexto);
            else
                memoria(nome, TextoMemoria(gravada.Anteriores.at(k)), TextoMemoria(atual));
        }
        Auditar(Auditoria.GravouAlteracao(id));
    }
    // The commit comes before the data set leaves editing. The other way round, a failed commit
    // would leave the form showing as saved a row the database does not have.
    transacao.Confirmar();
    edicao.Gravar();
    return gravada.Chave;
}
