/** A class the library can find but which lacks every host method. */
public class NoMethodsHost {
}
