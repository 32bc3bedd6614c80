// Maps high-dynamic-range frames to displayable colours. Fixed operators driven by
// "_ToneExposure" e: pass 5 1 - exp(-c e), pass 6 x / (1 + x) per channel with x = c e, pass 7 the
// colour times e / (1 + L e) for its luminance L, pass 8 a filmic curve that includes the display
// encoding. Pass 4 scales the colour to the value of "_CurveTex" at L x "_CurveRange". The adaptive
// chain: pass 1 writes the log of the brightness measured from red and green alone (the chain may
// be two-channel, its blue lost in the first copy), pass 9 averages 2 x 2 texels, pass 3 writes the
// measure (the 1 x 1 level's value) directly, pass 2 blends it in by 1 - exp(-"_AdaptSpeed" x frame
// time). Passes 0 (by luminance) and 10 (per channel) scale the colour by "_KeyWhite".x over the
// adapted average exp("_AdaptedTex") and compress it by x (1 + x / "_KeyWhite".w) / (1 + x).
Shader "Hidden/ImageEffects/ToneMapping" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_AdaptedTex ("Adapted brightness", 2D) = "grey" {}
		_CurveTex ("Response curve", 2D) = "white" {}
		_ToneExposure ("Exposure", Float) = 1.5
		_CurveRange ("Curve range", Float) = 1
		_AdaptSpeed ("Adaptation speed", Float) = 1.5
		_KeyWhite ("Key and white", Vector) = (0.4, 0.4, 0.4, 4)
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _AdaptedTex;
uniform highp vec4 _KeyWhite;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp float average = exp (texture2D (_AdaptedTex, vec2 (0.5, 0.5)).r);
  highp float scaled = lum * _KeyWhite.x / max (average, 0.0001);
  highp float mapped = scaled * (1.0 + scaled / _KeyWhite.w) / (1.0 + scaled);
  gl_FragColor = vec4 (src.rgb * (mapped / max (lum, 0.0001)), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _AdaptedTex;
uniform highp vec4 _KeyWhite;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp float average = exp (texture (_AdaptedTex, vec2 (0.5, 0.5)).r);
  highp float scaled = lum * _KeyWhite.x / max (average, 0.0001);
  highp float mapped = scaled * (1.0 + scaled / _KeyWhite.w) / (1.0 + scaled);
  _glesFragColor = vec4 (src.rgb * (mapped / max (lum, 0.0001)), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 rg = texture2D (_MainTex, xlv_TEXCOORD0).rg;
  gl_FragColor = vec4 (log (dot (rg, vec2 (0.2126, 0.7152) / 0.9278) + 0.0001));
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 rg = texture (_MainTex, xlv_TEXCOORD0).rg;
  _glesFragColor = vec4 (log (dot (rg, vec2 (0.2126, 0.7152) / 0.9278) + 0.0001));
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Blend SrcAlpha OneMinusSrcAlpha
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _AdaptSpeed;
uniform highp vec4 orbel_DeltaTime;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp float measured = texture2D (_MainTex, vec2 (0.5, 0.5)).r;
  gl_FragColor = vec4 (vec3 (measured), clamp (1.0 - exp (-_AdaptSpeed * orbel_DeltaTime.x), 0.0, 1.0));
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _AdaptSpeed;
uniform highp vec4 orbel_DeltaTime;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float measured = texture (_MainTex, vec2 (0.5, 0.5)).r;
  _glesFragColor = vec4 (vec3 (measured), clamp (1.0 - exp (-_AdaptSpeed * orbel_DeltaTime.x), 0.0, 1.0));
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp float measured = texture2D (_MainTex, vec2 (0.5, 0.5)).r;
  gl_FragColor = vec4 (vec3 (measured), 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float measured = texture (_MainTex, vec2 (0.5, 0.5)).r;
  _glesFragColor = vec4 (vec3 (measured), 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _CurveTex;
uniform highp float _CurveRange;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp float v = texture2D (_CurveTex, vec2 (clamp (lum * _CurveRange, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0, 0.5)).r;
  gl_FragColor = vec4 (src.rgb * (v / max (lum, 0.0001)), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _CurveTex;
uniform highp float _CurveRange;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp float v = texture (_CurveTex, vec2 (clamp (lum * _CurveRange, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0, 0.5)).r;
  _glesFragColor = vec4 (src.rgb * (v / max (lum, 0.0001)), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ToneExposure;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  gl_FragColor = vec4 (1.0 - exp (-src.rgb * _ToneExposure), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ToneExposure;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  _glesFragColor = vec4 (1.0 - exp (-src.rgb * _ToneExposure), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ToneExposure;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp vec3 x = src.rgb * _ToneExposure;
  gl_FragColor = vec4 (x / (1.0 + x), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ToneExposure;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp vec3 x = src.rgb * _ToneExposure;
  _glesFragColor = vec4 (x / (1.0 + x), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ToneExposure;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  gl_FragColor = vec4 (src.rgb * (_ToneExposure / (1.0 + lum * _ToneExposure)), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ToneExposure;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  _glesFragColor = vec4 (src.rgb * (_ToneExposure / (1.0 + lum * _ToneExposure)), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ToneExposure;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp vec3 x = max (src.rgb * _ToneExposure - 0.004, 0.0);
  gl_FragColor = vec4 ((x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp float _ToneExposure;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp vec3 x = max (src.rgb * _ToneExposure - 0.004, 0.0);
  _glesFragColor = vec4 ((x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragColor = texture2D (_MainTex, xlv_TEXCOORD0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = texture (_MainTex, xlv_TEXCOORD0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _AdaptedTex;
uniform highp vec4 _KeyWhite;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp float average = exp (texture2D (_AdaptedTex, vec2 (0.5, 0.5)).r);
  highp vec3 scaled = src.rgb * _KeyWhite.x / max (average, 0.0001);
  gl_FragColor = vec4 (scaled * (1.0 + scaled / _KeyWhite.w) / (1.0 + scaled), src.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _AdaptedTex;
uniform highp vec4 _KeyWhite;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  highp float lum = dot (src.rgb, vec3 (0.2126, 0.7152, 0.0722));
  highp float average = exp (texture (_AdaptedTex, vec2 (0.5, 0.5)).r);
  highp vec3 scaled = src.rgb * _KeyWhite.x / max (average, 0.0001);
  _glesFragColor = vec4 (scaled * (1.0 + scaled / _KeyWhite.w) / (1.0 + scaled), src.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
