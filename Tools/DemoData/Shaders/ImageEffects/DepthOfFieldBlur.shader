// The depth of field's blurs along "_Offsets".xy over seven taps, each tap weighted by its own
// circle of confusion (alpha) so that sharp pixels do not bleed into the blur. 4 and 0 (the
// background at medium and low resolution) scale the taps by the pixel's own circle and keep it;
// 2 and 1 (the foreground) take the full spread and pass on the largest circle they meet, so that
// the near blur spreads. 3 mixes "_TapMedium" with the wider "_TapLow" by the medium circle.
Shader "Hidden/ImageEffects/DepthOfFieldBlur" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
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
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 centre = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec2 s = _Offsets.xy * (centre.a * 3.0);
  highp vec4 sum = centre;
  highp float weight = 1.0;
  highp float most = centre.a;
  for (int i = 1; i <= 3; ++i)
  {
    highp float fall = float (4 - i) / 4.0;
    lowp vec4 a = texture2D (_MainTex, xlv_TEXCOORD0 + s * float (i));
    lowp vec4 b = texture2D (_MainTex, xlv_TEXCOORD0 - s * float (i));
    sum += a * a.a * fall + b * b.a * fall;
    weight += (a.a + b.a) * fall;
    most = max (most, max (a.a, b.a) * fall);
  }
  gl_FragColor = vec4 (sum.rgb / weight, centre.a);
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
uniform highp vec4 _Offsets;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 centre = texture (_MainTex, xlv_TEXCOORD0);
  highp vec2 s = _Offsets.xy * (centre.a * 3.0);
  highp vec4 sum = centre;
  highp float weight = 1.0;
  highp float most = centre.a;
  for (int i = 1; i <= 3; ++i)
  {
    highp float fall = float (4 - i) / 4.0;
    lowp vec4 a = texture (_MainTex, xlv_TEXCOORD0 + s * float (i));
    lowp vec4 b = texture (_MainTex, xlv_TEXCOORD0 - s * float (i));
    sum += a * a.a * fall + b * b.a * fall;
    weight += (a.a + b.a) * fall;
    most = max (most, max (a.a, b.a) * fall);
  }
  _glesFragColor = vec4 (sum.rgb / weight, centre.a);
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
uniform highp vec4 _Offsets;
uniform sampler2D _TapHigh;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 centre = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec2 s = _Offsets.xy * 3.0;
  highp vec4 sum = centre;
  highp float weight = 1.0;
  highp float most = centre.a;
  for (int i = 1; i <= 3; ++i)
  {
    highp float fall = float (4 - i) / 4.0;
    lowp vec4 a = texture2D (_MainTex, xlv_TEXCOORD0 + s * float (i));
    lowp vec4 b = texture2D (_MainTex, xlv_TEXCOORD0 - s * float (i));
    sum += a * a.a * fall + b * b.a * fall;
    weight += (a.a + b.a) * fall;
    most = max (most, max (a.a, b.a) * fall);
  }
  gl_FragColor = vec4 (sum.rgb / weight, max (centre.a, most));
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
uniform highp vec4 _Offsets;
uniform sampler2D _TapHigh;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 centre = texture (_MainTex, xlv_TEXCOORD0);
  highp vec2 s = _Offsets.xy * 3.0;
  highp vec4 sum = centre;
  highp float weight = 1.0;
  highp float most = centre.a;
  for (int i = 1; i <= 3; ++i)
  {
    highp float fall = float (4 - i) / 4.0;
    lowp vec4 a = texture (_MainTex, xlv_TEXCOORD0 + s * float (i));
    lowp vec4 b = texture (_MainTex, xlv_TEXCOORD0 - s * float (i));
    sum += a * a.a * fall + b * b.a * fall;
    weight += (a.a + b.a) * fall;
    most = max (most, max (a.a, b.a) * fall);
  }
  _glesFragColor = vec4 (sum.rgb / weight, max (centre.a, most));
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
uniform highp vec4 _Offsets;
uniform sampler2D _TapHigh;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 centre = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec2 s = _Offsets.xy * 3.0;
  highp vec4 sum = centre;
  highp float weight = 1.0;
  highp float most = centre.a;
  for (int i = 1; i <= 3; ++i)
  {
    highp float fall = float (4 - i) / 4.0;
    lowp vec4 a = texture2D (_MainTex, xlv_TEXCOORD0 + s * float (i));
    lowp vec4 b = texture2D (_MainTex, xlv_TEXCOORD0 - s * float (i));
    sum += a * a.a * fall + b * b.a * fall;
    weight += (a.a + b.a) * fall;
    most = max (most, max (a.a, b.a) * fall);
  }
  gl_FragColor = vec4 (sum.rgb / weight, max (centre.a, most));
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
uniform highp vec4 _Offsets;
uniform sampler2D _TapHigh;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 centre = texture (_MainTex, xlv_TEXCOORD0);
  highp vec2 s = _Offsets.xy * 3.0;
  highp vec4 sum = centre;
  highp float weight = 1.0;
  highp float most = centre.a;
  for (int i = 1; i <= 3; ++i)
  {
    highp float fall = float (4 - i) / 4.0;
    lowp vec4 a = texture (_MainTex, xlv_TEXCOORD0 + s * float (i));
    lowp vec4 b = texture (_MainTex, xlv_TEXCOORD0 - s * float (i));
    sum += a * a.a * fall + b * b.a * fall;
    weight += (a.a + b.a) * fall;
    most = max (most, max (a.a, b.a) * fall);
  }
  _glesFragColor = vec4 (sum.rgb / weight, max (centre.a, most));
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLow;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 medium = texture2D (_TapMedium, xlv_TEXCOORD0);
  lowp vec4 low = texture2D (_TapLow, xlv_TEXCOORD0);
  gl_FragColor = vec4 (mix (medium.rgb, low.rgb, clamp (medium.a * 1.5, 0.0, 1.0)), max (medium.a, low.a));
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLow;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 medium = texture (_TapMedium, xlv_TEXCOORD0);
  lowp vec4 low = texture (_TapLow, xlv_TEXCOORD0);
  _glesFragColor = vec4 (mix (medium.rgb, low.rgb, clamp (medium.a * 1.5, 0.0, 1.0)), max (medium.a, low.a));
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
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 centre = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec2 s = _Offsets.xy * (centre.a * 3.0);
  highp vec4 sum = centre;
  highp float weight = 1.0;
  highp float most = centre.a;
  for (int i = 1; i <= 3; ++i)
  {
    highp float fall = float (4 - i) / 4.0;
    lowp vec4 a = texture2D (_MainTex, xlv_TEXCOORD0 + s * float (i));
    lowp vec4 b = texture2D (_MainTex, xlv_TEXCOORD0 - s * float (i));
    sum += a * a.a * fall + b * b.a * fall;
    weight += (a.a + b.a) * fall;
    most = max (most, max (a.a, b.a) * fall);
  }
  gl_FragColor = vec4 (sum.rgb / weight, centre.a);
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
uniform highp vec4 _Offsets;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 centre = texture (_MainTex, xlv_TEXCOORD0);
  highp vec2 s = _Offsets.xy * (centre.a * 3.0);
  highp vec4 sum = centre;
  highp float weight = 1.0;
  highp float most = centre.a;
  for (int i = 1; i <= 3; ++i)
  {
    highp float fall = float (4 - i) / 4.0;
    lowp vec4 a = texture (_MainTex, xlv_TEXCOORD0 + s * float (i));
    lowp vec4 b = texture (_MainTex, xlv_TEXCOORD0 - s * float (i));
    sum += a * a.a * fall + b * b.a * fall;
    weight += (a.a + b.a) * fall;
    most = max (most, max (a.a, b.a) * fall);
  }
  _glesFragColor = vec4 (sum.rgb / weight, centre.a);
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
