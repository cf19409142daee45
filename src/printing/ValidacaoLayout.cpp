/*
 * Checks a report layout before it is printed and returns the first problem as a message for the
 * user, or an empty text when there is none. Expressions are compiled against empty data sets that
 * carry just the field names, so nothing is read from a database. TVerificadorLayout holds the
 * layout and the known data sets, and Layout runs the checks in order: names, queries, variables,
 * bands. A query with unknown columns is treated leniently until TestarConsulta has run it and
 * ComConsultasTestadas has added its columns to the known sets.
 */
#include "ValidacaoLayout.h"

#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Excecoes.h"
#include "F_Imprime_Rel_Gerado.h"
#include "MathParser.h"
#include "RelatorioLayout.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <memory>
#include <vector>

namespace {

const QString validacao_PrefixoBarra = QStringLiteral("BARRA=");
constexpr int validacao_MaximoBarra = 5000;

bool validacao_MesmoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The components whose content comes from a field of a data set.
bool validacao_UsaCampo(TTipoComponente tipo)
{
    return tipo == TTipoComponente::Campo || tipo == TTipoComponente::Memo || tipo == TTipoComponente::Imagem
           || tipo == TTipoComponente::CaixaMarcar;
}

// The fields an expression names of one data set ("SET->FIELD", also as
// "DS_SET->FIELD"), for a query whose columns are not known yet.
QStringList validacao_CamposCitados(const QString &expressao, const QString &conjunto)
{
    // The lookbehind keeps a longer name that merely ends in this one from matching: for VENDAS,
    // "VENDAS->TOTAL + DS_VENDAS - > QTD" gives TOTAL and QTD, while "MINHAVENDAS->X" gives
    // nothing. The set's name is escaped because it goes into a pattern.
    const QRegularExpression citacao(
        QStringLiteral("(?<![A-Za-z0-9_])(?:DS_)?%1\\s*-\\s*>\\s*([A-Za-z_][A-Za-z0-9_]*)")
            .arg(QRegularExpression::escape(conjunto)),
        QRegularExpression::CaseInsensitiveOption);
    QStringList campos;
    for (auto it = citacao.globalMatch(expressao); it.hasNext();) {
        const QString campo = it.next().captured(1);
        if (!campos.contains(campo, Qt::CaseInsensitive))
            campos.append(campo);
    }
    return campos;
}

// An empty data set with the fields given: the parser needs only the names
// to compile.
std::unique_ptr<TConjuntoDados> validacao_Conjunto(const QString &nome, const QStringList &campos)
{
    auto dados = std::make_unique<TConjuntoDados>(nome);
    for (const QString &campo : campos) {
        // Blank names and names already added are skipped, so a list with repeats still gives one
        // column per name. The text type is a mere filler, as no value is ever stored.
        if (!campo.isEmpty() && dados->IndiceCampo(campo) < 0)
            dados->AdicionarCampo(NovoCampo(campo, QMetaType::QString, QString()));
    }
    return dados;
}

// By its name or "DS_" and its name; nullptr when not given.
const TCamposConjunto *validacao_Procurar(const QList<TCamposConjunto> &conjuntos, const QString &nome)
{
    // The result points into the caller's list and is valid while that list lives unchanged.
    const auto procurar = [&](const QString &procurado) -> const TCamposConjunto * {
        for (const TCamposConjunto &c : conjuntos) {
            if (validacao_MesmoNome(c.Nome, procurado))
                return &c;
        }
        return nullptr;
    };
    const TCamposConjunto *achado = procurar(nome);
    // The exact name is tried first, so a set really called "DS_X" wins over "X". The prefix is
    // dropped but not added: asking for "X" does not find "DS_X".
    if (!achado && nome.startsWith(QLatin1String("DS_"), Qt::CaseInsensitive))
        achado = procurar(nome.mid(3));
    return achado;
}

QString validacao_MensagemComponente(const QString &nome)
{
    return QStringLiteral("Já existe um componente com o nome %1.").arg(nome);
}

QString validacao_MensagemBanda(const QString &nome)
{
    return QStringLiteral("Já existe uma banda com o nome %1.").arg(nome);
}

// What a layout may name, as the engine will see it at print time.
class TVerificadorLayout
{
public:
    // The master is worked out once here, so a verifier must be created anew after the layout or
    // the data sets change.
    TVerificadorLayout(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos)
        : FLayout(layout), FConjuntos(conjuntos), FNomeMestre(ValidacaoLayout::ConjuntoMestre(layout, conjuntos))
    {
    }

    // The parser's message, or empty when the text compiles.
    QString Compilar(const QString &expressao) const;
    // The engine's message for a field or a band's data set it would not
    // find, or empty.
    QString ConferirCampo(const TComponenteLayout &c) const;
    QString ConferirBanda(const TBanda &banda) const;

private:
    const TCamposConjunto *Conjunto(const QString &nome) const { return validacao_Procurar(FConjuntos, nome); }
    // A query of the layout whose columns nobody gave yet.
    bool ConsultaNaoTestada(const QString &nome) const;
    // The data set the field names, by the engine's rule: its own, else
    // the master (the detail band's, else the first given).
    QString NomeConjuntoDoCampo(const TComponenteLayout &c) const;
    QString NomeMestre() const { return FNomeMestre; }

    // Both are references, not copies: the layout and the list must outlive the verifier.
    const TLayoutDocumento &FLayout;
    const QList<TCamposConjunto> &FConjuntos;
    QString FNomeMestre;
};

bool TVerificadorLayout::ConsultaNaoTestada(const QString &nome) const
{
    // A band or component may name the query with or without "DS_", and both forms have to lead to
    // the same query.
    const QString semPrefixo = nome.startsWith(QLatin1String("DS_"), Qt::CaseInsensitive) ? nome.mid(3) : nome;
    for (const TConsultaLayout &consulta : FLayout.Consultas) {
        // Once its columns are among the known sets, a query no longer counts as untested and its
        // fields are checked like those of other sets.
        if ((validacao_MesmoNome(consulta.Nome, nome) || validacao_MesmoNome(consulta.Nome, semPrefixo))
            && !Conjunto(consulta.Nome))
            return true;
    }
    return false;
}

QString TVerificadorLayout::NomeConjuntoDoCampo(const TComponenteLayout &c) const
{
    return c.Dados.isEmpty() ? NomeMestre() : c.Dados;
}

QString TVerificadorLayout::Compilar(const QString &expressao) const
{
    // A blank text is valid, since a band need not have a group or a condition.
    if (expressao.trimmed().isEmpty())
        return {};
    // The caller's data sets, then the queries, as the engine adds them.
    std::vector<std::unique_ptr<TConjuntoDados>> dados;
    // This list does not own the sets; the vector above does, and it must live until the parser is
    // done. Each set has its own allocation, so the pointers stay good when the vector grows.
    QList<std::pair<QString, QPointer<TConjuntoDados>>> lista;
    for (const TCamposConjunto &c : FConjuntos) {
        dados.push_back(validacao_Conjunto(c.Nome, c.Campos));
        lista.append({c.Nome, dados.back().get()});
    }
    for (const TConsultaLayout &consulta : FLayout.Consultas) {
        // A query whose columns are known is in the list already, and a second entry would repeat
        // its name.
        if (Conjunto(consulta.Nome))
            continue;
        // An untested query gets exactly the fields this expression cites, so they all compile. A
        // field it does not have shows up once the query has been tested.
        dados.push_back(validacao_Conjunto(consulta.Nome, validacao_CamposCitados(expressao, consulta.Nome)));
        lista.append({consulta.Nome, dados.back().get()});
    }
    TConjuntoDados *mestre = nullptr;
    const QString nomeMestre = NomeMestre();
    for (const auto &[nome, conjunto] : lista) {
        // The master's name may be written with "DS_", so both forms are compared. If nothing
        // matches, the pointer stays null and the sets are registered without a master.
        if (validacao_MesmoNome(nome, nomeMestre) || validacao_MesmoNome(QStringLiteral("DS_") + nome, nomeMestre))
            mestre = conjunto;
    }

    try {
        TMathParser parser;
        parser.SetVarCompile(vcAlways);
        TRelatorioLayout::RegistrarConjuntos(parser, mestre, lista, 0);
        // All variables are registered, whatever their order, so the text of one may name another
        // that comes later in the layout. The value 0 just makes the name known.
        for (const TVariavelLayout &variavel : FLayout.Variaveis) {
            if (!variavel.Nome.trimmed().isEmpty())
                parser.SetVar(variavel.Nome.trimmed(), QVariant(0));
        }
        TF_Imprime_Rel_Gerado::RegistrarFunc(parser);
        // A payment function not published yet: the registry's message
        // naming it, as at print time.
        TLayoutDocumento soEla;
        // ConferirFuncoes takes a whole layout, so the expression is wrapped in one as the text of
        // a nameless variable. This runs before Compile so that its message comes first.
        soEla.Variaveis.append({QString(), expressao});
        TF_Imprime_Rel_Gerado::ConferirFuncoes(soEla, parser);
        parser.Compile(expressao);
    } catch (const EKoltErro &erro) {
        // Errors of this kind become the message; an exception of another type still reaches the
        // caller.
        return erro.Mensagem();
    }
    return {};
}

QString TVerificadorLayout::ConferirCampo(const TComponenteLayout &c) const
{
    if (!validacao_UsaCampo(c.Tipo) || c.Campo.isEmpty())
        return {};
    const QString nome = NomeConjuntoDoCampo(c);
    // The name is empty here when the component names no set, no detail band does, and there is
    // neither a given set nor a query to fall back on.
    if (nome.isEmpty())
        return QStringLiteral("O campo %1 do layout não tem conjunto de dados.").arg(c.Campo);
    // This must come before the lookup below: an untested query is not among the known sets and
    // would be reported as not delivered.
    if (ConsultaNaoTestada(nome))
        return {};
    const TCamposConjunto *conjunto = Conjunto(nome);
    if (!conjunto)
        return QStringLiteral("O layout usa o conjunto de dados %1, que não foi entregue à impressão.").arg(nome);
    // Field names are compared without regard to letter case. The message says "principais" when
    // the component relies on the master, since it has no set name of its own to show.
    if (!conjunto->Campos.contains(c.Campo, Qt::CaseInsensitive))
        return QStringLiteral("O campo %1 do layout não existe nos dados %2.")
            .arg(c.Campo, c.Dados.isEmpty() ? QStringLiteral("principais") : c.Dados);
    return {};
}

QString TVerificadorLayout::ConferirBanda(const TBanda &banda) const
{
    const bool detalhe = banda.Tipo == TTipoBanda::Detalhe || banda.Tipo == TTipoBanda::SubDetalhe;
    // A sub-detail band has to name its data, whereas a detail band may leave it blank and follow
    // the master.
    if (banda.Tipo == TTipoBanda::SubDetalhe && banda.Dados.isEmpty())
        return QStringLiteral("A banda %1 do layout não diz de que dados é.").arg(banda.Nome);
    if (detalhe && !banda.Dados.isEmpty() && !Conjunto(banda.Dados) && !ConsultaNaoTestada(banda.Dados))
        return QStringLiteral("O layout usa o conjunto de dados %1, que não foi entregue à impressão.").arg(banda.Dados);
    return {};
}

// Where an error was found, for the clerk to find it in the designer.
QString validacao_Em(const QString &lugar, const QString &mensagem)
{
    // An empty message stays empty, so callers can wrap a check's result without testing it first.
    return mensagem.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(lugar, mensagem);
}

QString validacao_NomeComponente(const TComponenteLayout &c, const TBanda &banda)
{
    if (!c.Nome.isEmpty())
        return QStringLiteral("Componente %1").arg(c.Nome);
    return QStringLiteral("Componente sem nome da banda %1").arg(banda.Nome);
}

QString validacao_Milimetros(double medida)
{
    return QString::number(medida, 'f', 1).replace(u'.', u',');
}

// A barcode box must hold a guide's code at the narrowest bar a reader
// takes; the printed bars are narrowed down to that to fit it.
QString validacao_CaixaBarras(const TComponenteLayout &c)
{
    if (c.Tipo != TTipoComponente::CodigoBarras)
        return {};
    // In an ITF code each digit has the same number of wide and narrow elements, so the length
    // depends on how many digits there are and not on which; a row of zeros stands for any code.
    // The smaller of the two widths is used because a layout may already ask for a bar finer than
    // the usual minimum.
    const double minimo =
        ComprimentoITF(QString(DigitosCodigoBarrasGuia, u'0'), std::min(c.LarguraFina, LarguraFinaMinimaITF), c.Razao);
    // The small margin absorbs rounding in the stored box: with 40 mm needed, a box of 39.996 mm
    // passes, as 39.996 + 0.005 is 40.001.
    if (c.Caixa.width() + 0.005 >= minimo)
        return {};
    return QStringLiteral("A caixa do código de barras é curta demais: tem %1 mm de largura e o código de %2 dígitos "
                          "precisa de %3 mm com a barra fina de %4 mm. Aumente a largura da caixa.")
        .arg(validacao_Milimetros(c.Caixa.width()))
        .arg(DigitosCodigoBarrasGuia)
        .arg(validacao_Milimetros(minimo), QString::number(std::min(c.LarguraFina, LarguraFinaMinimaITF)).replace(u'.', u','));
}

QString validacao_Banda(const TVerificadorLayout &verificador, const TBandaLayout &banda)
{
    const TBanda &b = banda.Banda;
    // The band's data set is checked before its expressions and components, so a wrong set is
    // reported itself and not through the fields that depend on it.
    QString erro = verificador.ConferirBanda(b);
    if (!erro.isEmpty())
        return erro;
    erro = validacao_Em(QStringLiteral("Banda %1 (agrupar por)").arg(b.Nome), verificador.Compilar(b.Grupo));
    if (!erro.isEmpty())
        return erro;
    erro = validacao_Em(QStringLiteral("Banda %1 (imprimir se)").arg(b.Nome), verificador.Compilar(b.ImprimirSe));
    if (!erro.isEmpty())
        return erro;
    // Each further check of a component runs when the ones before it found nothing, and the first
    // error ends the whole band. A barcode goes through both the box check and the compilation,
    // because its text is an expression too.
    for (const TComponenteLayout &c : banda.Componentes) {
        erro = validacao_Em(validacao_NomeComponente(c, b), verificador.ConferirCampo(c));
        if (erro.isEmpty())
            erro = validacao_Em(validacao_NomeComponente(c, b), validacao_CaixaBarras(c));
        if (erro.isEmpty() && (c.Tipo == TTipoComponente::Expressao || c.Tipo == TTipoComponente::CodigoBarras))
            erro = validacao_Em(validacao_NomeComponente(c, b), verificador.Compilar(c.Texto));
        if (!erro.isEmpty())
            return erro;
    }
    return {};
}

QString validacao_Variavel(const TVerificadorLayout &verificador, const TVariavelLayout &variavel)
{
    QString texto = variavel.Texto;
    // The prefix is not part of the expression and would not compile: "BARRA=A+B" is checked as
    // "A+B". Its letter case does not matter, and at most validacao_MaximoBarra characters after
    // it are read.
    if (texto.startsWith(validacao_PrefixoBarra, Qt::CaseInsensitive))
        texto = texto.mid(validacao_PrefixoBarra.size(), validacao_MaximoBarra);
    return validacao_Em(QStringLiteral("Variável %1").arg(variavel.Nome), verificador.Compilar(texto));
}

QString validacao_Consulta(const TConsultaLayout &consulta)
{
    try {
        // The statement is examined, not run, and a refusal arrives as an exception, which becomes
        // the message here.
        TExecutorSQL::ConferirConsulta(consulta.SQL);
    } catch (const EKoltErro &erro) {
        return validacao_Em(QStringLiteral("Consulta %1").arg(consulta.Nome), erro.Mensagem());
    }
    return {};
}

// The first name missing or repeated (letter case ignored) as the message
// (repetido with the name in %1); empty when every name is there once.
QString validacao_NomesUnicos(const QStringList &nomes, const QString &semNome, const QString &repetido)
{
    QSet<QString> vistos;
    for (const QString &nome : nomes) {
        // Spaces at the ends and letter case are ignored, so " total" and "TOTAL" are the same
        // name. A name of spaces alone counts as missing.
        const QString chave = nome.trimmed().toUpper();
        if (chave.isEmpty())
            return semNome;
        if (vistos.contains(chave))
            return repetido.arg(nome.trimmed());
        vistos.insert(chave);
    }
    return {};
}

} // namespace

namespace ValidacaoLayout {

QString NomesRepetidos(const TLayoutDocumento &layout)
{
    // Bands and components have separate sets, so a band may share its name with a component.
    // Component names must differ across the whole layout, not just within one band.
    QSet<QString> componentes;
    QSet<QString> bandas;
    for (const TBandaLayout &banda : layout.Bandas) {
        const QString nomeBanda = banda.Banda.Nome.toUpper();
        // Unnamed bands may repeat, as the empty name is tested before the lookup; the same goes
        // for components below.
        if (!nomeBanda.isEmpty() && bandas.contains(nomeBanda))
            return validacao_MensagemBanda(banda.Banda.Nome);
        bandas.insert(nomeBanda);
        for (const TComponenteLayout &c : banda.Componentes) {
            const QString nome = c.Nome.toUpper();
            if (!nome.isEmpty() && componentes.contains(nome))
                return validacao_MensagemComponente(c.Nome);
            componentes.insert(nome);
        }
    }
    return {};
}

QString NomeComponenteEmUso(const TLayoutDocumento &layout, const QString &nome, int banda, int componente)
{
    if (nome.trimmed().isEmpty())
        return {};
    for (int b = 0; b < layout.Bandas.size(); ++b) {
        const QList<TComponenteLayout> &componentes = layout.Bandas.at(b).Componentes;
        for (int c = 0; c < componentes.size(); ++c) {
            // The pair of positions marks the component being named, which may keep its own name.
            // With positions that match nothing, such as -1, all components are compared, which
            // suits a new one.
            if ((b != banda || c != componente) && validacao_MesmoNome(componentes.at(c).Nome, nome))
                return validacao_MensagemComponente(nome);
        }
    }
    return {};
}

QString NomeBandaEmUso(const TLayoutDocumento &layout, const QString &nome, int banda)
{
    if (nome.trimmed().isEmpty())
        return {};
    for (int b = 0; b < layout.Bandas.size(); ++b) {
        // The band at the given position is skipped for the same reason: keeping its own name is
        // no conflict.
        if (b != banda && validacao_MesmoNome(layout.Bandas.at(b).Banda.Nome, nome))
            return validacao_MensagemBanda(nome);
    }
    return {};
}

QString ConjuntoMestre(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos)
{
    QString mestre;
    for (const TBandaLayout &banda : layout.Bandas) {
        // There is no break, so with several detail bands that name a set the last one decides.
        if (banda.Banda.Tipo == TTipoBanda::Detalhe && !banda.Banda.Dados.isEmpty())
            mestre = banda.Banda.Dados;
    }
    // Without such a band the first given set is the master, and the layout's first query serves
    // when no set was given at all.
    if (mestre.isEmpty() && !conjuntos.isEmpty())
        mestre = conjuntos.first().Nome;
    if (mestre.isEmpty() && !layout.Consultas.isEmpty())
        mestre = layout.Consultas.first().Nome;
    return mestre;
}

QStringList CamposDoConjunto(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos,
                             const QString &nome)
{
    // A blank name means the master. For a query not tested yet the answer is an empty list,
    // because the search covers the given sets alone.
    const TCamposConjunto *conjunto = validacao_Procurar(conjuntos, nome.isEmpty() ? ConjuntoMestre(layout, conjuntos) : nome);
    return conjunto ? conjunto->Campos : QStringList();
}

QList<TCamposConjunto> ComConsultasTestadas(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos,
                                            const QList<TConsultaTestada> &testadas)
{
    QList<TCamposConjunto> todos = conjuntos;
    for (const TConsultaLayout &consulta : layout.Consultas) {
        for (const TConsultaTestada &testada : testadas) {
            // The SQL must be identical to what was tested. Once the query is edited, its old
            // columns no longer apply, so it counts as untested again and its fields are not
            // checked.
            if (validacao_MesmoNome(testada.Nome, consulta.Nome) && testada.SQL == consulta.SQL) {
                // Tested sets go after the given ones, so where a name is in both,
                // validacao_Procurar finds the given set first.
                todos.append({consulta.Nome, testada.Colunas});
                break;
            }
        }
    }
    return todos;
}

QString Expressao(const QString &expressao, const QList<TCamposConjunto> &conjuntos)
{
    // With an empty layout no variable or query name is known, so an expression that uses one
    // needs the overload that takes the layout.
    return Expressao(expressao, TLayoutDocumento(), conjuntos);
}

QString Expressao(const QString &expressao, const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos)
{
    return TVerificadorLayout(layout, conjuntos).Compilar(expressao);
}

QString Variaveis(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos)
{
    QStringList nomes;
    for (const TVariavelLayout &variavel : layout.Variaveis)
        nomes << variavel.Nome;
    // Names are settled before anything is compiled, because the parser knows variables by name
    // and two alike could not be told apart.
    const QString erro = validacao_NomesUnicos(nomes, QStringLiteral("Toda variável precisa de um nome."),
                                               QStringLiteral("Já existe uma variável com o nome %1."));
    if (!erro.isEmpty())
        return erro;
    const TVerificadorLayout verificador(layout, conjuntos);
    for (const TVariavelLayout &variavel : layout.Variaveis) {
        const QString erro = validacao_Variavel(verificador, variavel);
        if (!erro.isEmpty())
            return erro;
    }
    return {};
}

QString Consultas(const TLayoutDocumento &layout)
{
    QStringList nomes;
    for (const TConsultaLayout &consulta : layout.Consultas)
        nomes << consulta.Nome;
    QString erro = validacao_NomesUnicos(nomes, QStringLiteral("Toda consulta precisa de um nome."),
                                         QStringLiteral("Já existe uma consulta com o nome %1."));
    // The loop condition carries the error: it does not start when the names are wrong and stops
    // at the first query refused.
    for (int i = 0; erro.isEmpty() && i < layout.Consultas.size(); ++i)
        erro = validacao_Consulta(layout.Consultas.at(i));
    return erro;
}

QString Layout(const TLayoutDocumento &layout, const QList<TCamposConjunto> &conjuntos)
{
    // Each step runs when the previous ones found nothing, so the user sees one message at a time.
    // Names and queries come before the compilations, which look up sets and variables by name.
    QString erro = NomesRepetidos(layout);
    if (erro.isEmpty())
        erro = Consultas(layout);
    if (erro.isEmpty())
        erro = Variaveis(layout, conjuntos);
    const TVerificadorLayout verificador(layout, conjuntos);
    for (int i = 0; erro.isEmpty() && i < layout.Bandas.size(); ++i)
        erro = validacao_Banda(verificador, layout.Bandas.at(i));
    return erro;
}

TResultadoSQL TestarConsulta(const QString &sql, const QHash<QString, QVariant> &parametros, const QString &conexao,
                             int linhas)
{
    // Refused before any connection is touched.
    TExecutorSQL::ConferirConsulta(sql);
    // An empty connection name selects the report connection, which this function opens and closes
    // itself. A connection named by the caller is neither opened nor closed here.
    const bool conexaoRelatorios = conexao.isEmpty();
    // The pointer is tested first, so a missing data module gives the same message as a connection
    // that fails to open.
    if (conexaoRelatorios && (!DM_Geral || !DM_Geral->DB_Rel_Abrir()))
        throw EKoltErro(QStringLiteral("Não foi possível abrir a conexão de relatórios."));
    try {
        // The statement runs in read-only mode, on top of the check made above, and the row limit
        // keeps a trial run small.
        TExecutorSQL executor(conexaoRelatorios ? AliasRel : conexao, TModoSQL::SomenteLeitura);
        executor.DefinirLimiteLinhas(linhas);
        TResultadoSQL resultado = executor.Executar(sql, parametros);
        // The result is already held in a local variable at this point, so the connection can be
        // closed before it is returned.
        if (conexaoRelatorios)
            DM_Geral->DB_Rel_Fechar();
        return resultado;
    } catch (...) {
        // The report connection was opened before the try, so it must be closed on failure too.
        // The bare throw then passes on the same exception with its type and message intact.
        if (conexaoRelatorios)
            DM_Geral->DB_Rel_Fechar();
        throw;
    }
}

} // namespace ValidacaoLayout
